#include "util/accents.h"

#include <array>
#include <cstdint>

namespace qm {

namespace {

struct Folding {
  std::unordered_map<std::string, std::string> map;
  // Two-byte keys indexed by their bytes, for the single-pass fold.
  std::array<char, 65536> twoByte{};
};

Folding& folding() {
  // Never destroyed: it may still be read by a thread while the process ends.
  static Folding* instance = new Folding;
  return *instance;
}

constexpr const char* kLetters[][2] = {
    {"á", "a"}, {"à", "a"}, {"ã", "a"}, {"â", "a"}, {"ä", "a"}, {"ª", "a"},
    {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"ẽ", "e"}, {"ë", "e"},
    {"í", "i"}, {"ì", "i"}, {"î", "i"}, {"ĩ", "i"}, {"ï", "i"},
    {"ó", "o"}, {"ò", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "o"}, {"º", "o"},
    {"ú", "u"}, {"ù", "u"}, {"û", "u"}, {"ũ", "u"}, {"ü", "u"},
    {"ç", "c"},
    {"Á", "A"}, {"À", "A"}, {"Â", "A"}, {"Ã", "A"}, {"Ä", "A"},
    {"É", "E"}, {"È", "E"}, {"Ê", "E"}, {"Ẽ", "E"}, {"Ë", "E"},
    {"Í", "I"}, {"Ì", "I"}, {"Î", "I"}, {"Ĩ", "I"}, {"Ï", "I"},
    {"Ó", "O"}, {"Ò", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ö", "O"},
    {"Ú", "U"}, {"Ù", "U"}, {"Û", "U"}, {"Ũ", "U"}, {"Ü", "U"},
    {"Ç", "C"},
};

// The only three-byte letters of the table: ẽ (E1 BA BD) and Ẽ (E1 BA BC).
constexpr unsigned char kThreeByteLead0 = 0xE1, kThreeByteLead1 = 0xBA;

}  // namespace

const std::unordered_map<std::string, std::string>& accentFoldingMap() { return folding().map; }

void initAccentFoldingMap() {
  Folding& f = folding();
  if (!f.map.empty()) return;
  for (const auto& [letter, plain] : kLetters) {
    f.map.emplace(letter, plain);
    std::string key = letter;
    if (key.size() == 2)
      f.twoByte[static_cast<uint8_t>(key[0]) << 8 | static_cast<uint8_t>(key[1])] = plain[0];
  }
}

void stripAccents(std::string& text) {
  const Folding& f = folding();
  if (text.empty() || f.map.empty()) return;
  // The table's replacement letters are ASCII and no key can be formed by the
  // bytes around a replaced letter, so one left-to-right pass gives the same
  // text as replacing each letter of the table in turn.
  size_t out = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 >= 0xC2 && i + 1 < n) {
      const auto b1 = static_cast<uint8_t>(text[i + 1]);
      if (char plain = f.twoByte[b0 << 8 | b1]) {
        text[out++] = plain;
        i += 2;
        continue;
      }
      if (b0 == kThreeByteLead0 && b1 == kThreeByteLead1 && i + 2 < n) {
        const auto b2 = static_cast<uint8_t>(text[i + 2]);
        if (b2 == 0xBC || b2 == 0xBD) {
          text[out++] = b2 == 0xBD ? 'e' : 'E';
          i += 3;
          continue;
        }
      }
    }
    text[out++] = text[i++];
  }
  text.resize(out);
}

}  // namespace qm
