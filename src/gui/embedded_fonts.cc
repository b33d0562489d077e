/*
 * Serves font files linked into the program as begin and end symbol pairs, one pair per face. The
 * macros declare those symbols and make a FontBytes from the begin pointer and the end-minus-begin
 * length. initEmbeddedFonts fills a static name-to-bytes map, with several file names sharing the
 * orbitron_regular bytes. embeddedFontData looks a name up and returns an empty FontBytes for
 * unknown names, and for every name until initEmbeddedFonts has run.
 */
#include "gui/embedded_fonts.h"

#include <utility>
#include <vector>

// Each font needs a begin and an end symbol with C linkage, and its byte count is their
// difference.
#define QM_DECLARE_FONT(name) \
  extern "C" const uint8_t qm_font_##name##_begin[]; \
  extern "C" const uint8_t qm_font_##name##_end[];

QM_DECLARE_FONT(play_regular)
QM_DECLARE_FONT(play_bold)
QM_DECLARE_FONT(noto_mono_thin)
QM_DECLARE_FONT(noto_mono_light)
QM_DECLARE_FONT(noto_mono_regular)
QM_DECLARE_FONT(noto_mono_semibold)
QM_DECLARE_FONT(noto_mono_bold)
QM_DECLARE_FONT(source_code_pro_regular)
QM_DECLARE_FONT(source_code_pro_bold)
QM_DECLARE_FONT(orbitron_regular)

#undef QM_DECLARE_FONT

#define QM_FONT_BYTES(name) \
  FontBytes(qm_font_##name##_begin, static_cast<size_t>(qm_font_##name##_end - qm_font_##name##_begin))

namespace qm {

std::unordered_map<std::string, FontBytes>& embeddedFonts() {
  static std::unordered_map<std::string, FontBytes> fonts;
  return fonts;
}

void initEmbeddedFonts() {
  // In the order the table has always been filled.
  const std::vector<std::pair<std::string, FontBytes>> entries = {
      {"Play-Bold.ttf", QM_FONT_BYTES(play_bold)},
      {"NotoSansMono-Light.ttf", QM_FONT_BYTES(noto_mono_light)},
      {"NotoSansMono-Bold.ttf", QM_FONT_BYTES(noto_mono_bold)},
      {"BNKGOTHL.ttf", QM_FONT_BYTES(orbitron_regular)},
      {"BankGothicLtBTLight.ttf", QM_FONT_BYTES(orbitron_regular)},
      {"bankgothiclightbt.ttf", QM_FONT_BYTES(orbitron_regular)},
      {"NotoSansMono-Regular.ttf", QM_FONT_BYTES(noto_mono_regular)},
      {"NotoSansMono-SemiBold.ttf", QM_FONT_BYTES(noto_mono_semibold)},
      {"Play-Regular.ttf", QM_FONT_BYTES(play_regular)},
      {"SourceCodePro-Bold.ttf", QM_FONT_BYTES(source_code_pro_bold)},
      {"bank gothic light bt.ttf", QM_FONT_BYTES(orbitron_regular)},
      {"NotoSansMono-Thin.ttf", QM_FONT_BYTES(noto_mono_thin)},
      {"SourceCodePro-Regular.ttf", QM_FONT_BYTES(source_code_pro_regular)},
  };
  auto& fonts = embeddedFonts();
  // Clearing first makes a repeated call rebuild the same table instead of merging into an old
  // one.
  fonts.clear();
  fonts.max_load_factor(1.0f);
  // Assignment lets a repeated name keep its last bytes.
  for (const auto& [name, bytes] : entries) fonts[name] = bytes;
}

FontBytes embeddedFontData(const std::string& name) {
  const auto& fonts = embeddedFonts();
  const auto found = fonts.find(name);
  // Returns an empty FontBytes when the name is absent.
  return found != fonts.end() ? found->second : FontBytes{};
}

}  // namespace qm
