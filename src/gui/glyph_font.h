// Glyph-cached TrueType text drawing over SDL2_ttf.
//
// A GlyphFont is one font file at one point size, in one colour and style,
// prepared for one renderer. Each character is rasterised once, on first
// use, into a texture of its own; drawing a text afterwards only copies
// cached textures. The font owns its SDL2_ttf font, the memory stream that
// the font reads from (closed after the font), and every glyph texture; the
// font bytes themselves belong to the caller and must outlive the font.
// Destroy a GlyphFont before its renderer. Main thread only.
//
// Text is drawn in a box: split at its own line breaks, broken at blanks
// into lines that fit the box width (a word wider than the box is broken
// between characters), each line aligned left, centred or right, and cut off
// at the box edges. Lines are stepped by lineStepFor(point size), the line
// height of the text area's character grid, so text drawn here sits on the
// grid's lines. The text is taken literally; nothing is formatted.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

/// Outline bit of a style: a one-pixel outline instead of a style bit.
inline constexpr int kOutlineStyle = 16;

enum TextAlignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

/// Line height of a point size on the character grid: pt + ceil(0.271875 pt).
int lineStepFor(int pointSize);

class GlyphFont {
 public:
  /// An empty font; makes no SDL call.
  GlyphFont() = default;
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  /// Opens the TrueType data at the point size with the style bits (1 bold,
  /// 2 italic, 4 underline, 8 strikethrough, 16 outline) and the colour;
  /// closes whatever was open before. On failure it logs through SDL's log
  /// and the font stays unloaded (drawing then draws nothing).
  bool load(SDL_Renderer* renderer, std::span<const uint8_t> bytes, int pointSize, SDL_Color colour,
            int style);
  /// Closes the font and frees its glyph cache.
  void close();

  bool isLoaded() const { return font_ != nullptr; }
  int pointSize() const { return pointSize_; }
  int lineStep() const { return lineStepFor(pointSize_); }

  /// Draws the text in the box with the alignment (see above), cut at the
  /// renderer's clip rectangle too when one is set.
  void drawBox(const SDL_Rect& box, int alignment, std::string_view text);

  /// The lines drawBox would draw for a box of this width, as views into text.
  std::vector<std::string_view> wrapLines(std::string_view text, int width);
  /// Width in pixels of one line of text.
  int textWidth(std::string_view text);

  /// With byte cells on, a character of n bytes takes n times its advance,
  /// so that text laid out on a grid of one-byte cells (the text area) keeps
  /// every later character on its cell. Off by default; survives reloads.
  void setByteCells(bool on) { byteCells_ = on; }

  /// How many glyphs have been rasterised since the font was loaded.
  int renderedGlyphCount() const { return renderedGlyphs_; }

 private:
  struct Glyph {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int offsetX = 0;  // texture x of the pen position
    int advance = 0;
  };

  const Glyph& glyph(uint32_t codePoint);
  int kerning(uint32_t previous, uint32_t codePoint);
  int advanceOf(const Glyph& cached, size_t bytes) const;
  void drawLine(std::string_view line, int x, int y, const SDL_Rect& clip);

  SDL_Renderer* renderer_ = nullptr;
  SDL_RWops* stream_ = nullptr;
  TTF_Font* font_ = nullptr;
  SDL_Color colour_{255, 255, 255, 255};
  int pointSize_ = 0;
  bool useKerning_ = false;
  bool byteCells_ = false;
  int renderedGlyphs_ = 0;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiReady_{};
  std::unordered_map<uint32_t, Glyph> others_;
  std::unordered_map<uint64_t, int> kerningPairs_;
};

}  // namespace qm
