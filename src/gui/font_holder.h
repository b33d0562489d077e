// A text label: a box on the window, a background colour and one embedded
// font at one size, colour and style.
//
// The label owns its font (a GlyphFont over the bytes of embeddedFonts) and
// frees it when it is destroyed or reloaded; it is move-only, so labels can
// live in vectors without a font being freed twice. box and background are
// public: callers move, resize and recolour the label between draws. Text is
// drawn whole and literally (no length cut, no formatting step). Destroy a
// label before its renderer. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gui/glyph_font.h"

namespace qm {

/// A packed colour: bytes from the lowest are red, green, blue, alpha.
SDL_Color unpackColour(uint32_t packed);
uint32_t packColour(SDL_Color colour);

/// The font a label draws in: an embedded font's name, its point size and
/// its style (SDL2_ttf style bits, plus kOutlineStyle).
struct LabelFont {
  std::string file;
  int pointSize = 16;
  int style = 0;
};

/// A label's packed colours: the text's, a spare one (kept, never drawn) and
/// the background's.
struct LabelColours {
  uint32_t text = 0;
  uint32_t spare = 0;
  uint32_t background = 0;
};

class FontHolder {
 public:
  /// Loads the font from the embedded table in the text's colour, for text
  /// drawn in `box` with `alignment` (0 left, 1 centre, 2 right). An unknown
  /// font name logs and leaves a label that draws only its background.
  FontHolder(SDL_Renderer* renderer, const SDL_Rect& box, const LabelFont& font, const LabelColours& colours,
             int alignment);
  FontHolder(FontHolder&&) noexcept = default;
  FontHolder& operator=(FontHolder&&) noexcept = default;
  ~FontHolder() = default;

  /// Fills the box with the background (blended; skipped when the background
  /// is fully transparent), then draws the text in it, clipped to the box and
  /// to the renderer's clip rectangle when one is set. Leaves the renderer
  /// with blending off, draw colour white and its clip rectangle as it was.
  void draw(const std::string& text);

  /// Reloads the same font at another size with the current colour and style.
  void setPointSize(int pointSize);

  /// Takes other colours: the text's (the font is loaded again only when it
  /// changes), the spare one and the background.
  void recolour(uint32_t colour, uint32_t spareColour, uint32_t background);

  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<GlyphFont> font;
  int alignment = 0;
  SDL_Rect box{0, 0, 0, 0};
  uint32_t spareColour = 0;
  SDL_Color background{0, 0, 0, 0};
  uint32_t colour = 0;
  int style = 0;
  std::string fontFile;
};

}  // namespace qm
