/*
 * Draws one text label: a box, an optional blended background and text in a single embedded font.
 * The constructor loads a GlyphFont from the embedded bytes named by fontFile, with the text
 * colour built into the load. Because of that, setPointSize and a text-colour change through
 * recolour both reload the font. The text and spare colours are kept packed, while the background
 * is kept unpacked for SDL's draw calls. draw saves the caller's clip rectangle and puts it back
 * afterwards.
 */
#include "gui/font_holder.h"

#include <optional>

#include "gui/embedded_fonts.h"
#include "gui/render_clip.h"

namespace qm {

// Packed bytes from the lowest are red, green, blue, alpha, so 0xc0ffeedd gives r 0xdd, g 0xee, b
// 0xff, a 0xc0.
SDL_Color unpackColour(uint32_t packed) {
  return SDL_Color{static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                   static_cast<uint8_t>((packed >> 16) & 0xFF), static_cast<uint8_t>((packed >> 24) & 0xFF)};
}

// The exact inverse of unpackColour: packColour(unpackColour(p)) == p for every p.
uint32_t packColour(SDL_Color colour) {
  return static_cast<uint32_t>(colour.r) | (static_cast<uint32_t>(colour.g) << 8) |
         (static_cast<uint32_t>(colour.b) << 16) | (static_cast<uint32_t>(colour.a) << 24);
}

FontHolder::FontHolder(SDL_Renderer* renderer, const SDL_Rect& box, const LabelFont& face, const LabelColours& colours,
                       int alignment)
    : renderer(renderer),
      font(std::make_unique<GlyphFont>()),
      alignment(alignment),
      box(box),
      spareColour(colours.spare),
      background(unpackColour(colours.background)),
      colour(colours.text),
      style(face.style),
      fontFile(face.file) {
  // The colour is fixed at load time, so the text colour can change only by loading the font
  // again.
  font->load(renderer, embeddedFontData(fontFile), face.pointSize, unpackColour(colour), style);
}

void FontHolder::draw(const std::string& text) {
  // A fully transparent background changes no pixel: the whole box's blend
  // would be wasted work.
  if (background.a != 0) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderFillRect(renderer, &box);
  }
  // Set after the fill whether or not it ran, so every draw leaves blending off and the draw
  // colour white.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  // Inside a clip that the caller set (a frame drawn only over a rectangle),
  // the text stays within both.
  const std::optional<SDL_Rect> outer = renderClip(renderer);
  SDL_Rect clip = box;
  // A box that does not overlap the caller's clip draws no text and returns with that clip
  // untouched.
  if (outer && SDL_IntersectRect(&box, &*outer, &clip) == SDL_FALSE) return;
  SDL_RenderSetClipRect(renderer, &clip);
  if (font) font->drawBox(box, alignment, text);
  // Puts back the caller's clip, or turns clipping off when there was none.
  SDL_RenderSetClipRect(renderer, outer ? &*outer : nullptr);
}

void FontHolder::setPointSize(int pointSize) {
  // A label whose font was moved out has no font, so it gets a new one before loading.
  if (!font) font = std::make_unique<GlyphFont>();
  font->load(renderer, embeddedFontData(fontFile), pointSize, unpackColour(colour), style);
}

void FontHolder::recolour(uint32_t newColour, uint32_t newSpareColour, uint32_t newBackground) {
  spareColour = newSpareColour;
  background = unpackColour(newBackground);
  // The spare and background colours are already taken, so an unchanged text colour can skip the
  // costly reload.
  if (newColour == colour) return;
  colour = newColour;
  // Reloads at the current size in the new colour; a font that never loaded just keeps the colour
  // for a later setPointSize.
  if (font && font->isLoaded()) setPointSize(font->pointSize());
}

}  // namespace qm
