/*
 * Draws UTF-8 text through SDL_ttf, caching one texture per code point (in ascii_ for small code
 * points, in a map for the rest) and one value per kerning pair. load opens the font over a memory
 * stream, and glyph renders each code point once in white, tinted with the font colour. textWidth
 * and drawLine walk text by code point, adding kerning and advances, and wrapLines breaks it at
 * newlines and blanks to fit a width. drawBox combines these to lay out, align and clip a block of
 * text. close frees every texture, the font and its stream, and load calls it first.
 */
#include "gui/glyph_font.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "gui/render_clip.h"
#include "util/utf8.h"

namespace qm {

int lineStepFor(int pointSize) {
  // Zero and negative sizes are returned unchanged.
  if (pointSize <= 0) return pointSize;
  // 0.271875 is 87/320, so the ceiling is exact in integers.
  return pointSize + (pointSize * 87 + 319) / 320;
}

GlyphFont::~GlyphFont() { close(); }

bool GlyphFont::load(SDL_Renderer* renderer, std::span<const uint8_t> bytes, int pointSize, SDL_Color colour,
                     int style) {
  // Reloading releases the previous font, textures and caches first.
  close();
  renderer_ = renderer;
  colour_ = colour;
  pointSize_ = pointSize;
  // SDL_ttf is initialised only by a load that finds it not yet initialised.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    SDL_Log("Unable to initialize SDL_ttf: %s \n", TTF_GetError());
    return false;
  }
  // The stream reads the caller's bytes in place, so they must stay alive until close.
  stream_ = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // With freesrc 0 the font leaves the stream open; close closes it after the font.
  if (stream_ != nullptr) font_ = TTF_OpenFontRW(stream_, 0, pointSize);
  if (font_ == nullptr) {
    SDL_Log("Unable to load TrueType font: %s \n", SDL_GetError());
    close();
    return false;
  }
  // Only these four flags reach SDL_ttf; kOutlineStyle is handled apart as a 1-pixel outline.
  TTF_SetFontStyle(font_, style & (TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH));
  if ((style & kOutlineStyle) != 0) TTF_SetFontOutline(font_, 1);
  // Monospaced faces have no kerning worth a look-up per character.
  useKerning_ = TTF_FontFaceIsFixedWidth(font_) == 0;
  return true;
}

void GlyphFont::close() {
  for (Glyph& cached : ascii_) {
    if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
  }
  for (auto& [code, cached] : others_) {
    if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
  }
  ascii_ = {};
  asciiReady_ = {};
  others_.clear();
  kerningPairs_.clear();
  renderedGlyphs_ = 0;
  if (font_ != nullptr) TTF_CloseFont(font_);
  font_ = nullptr;
  // The stream outlives the font that reads from it, and no longer.
  if (stream_ != nullptr) SDL_RWclose(stream_);
  stream_ = nullptr;
}

const GlyphFont::Glyph& GlyphFont::glyph(uint32_t codePoint) {
  Glyph* slot = nullptr;
  if (codePoint < ascii_.size()) {
    // A code point is looked up at most once: the slot is marked ready or inserted before
    // rendering, so a failed render is cached too and not retried.
    if (asciiReady_[codePoint]) return ascii_[codePoint];
    asciiReady_[codePoint] = true;
    slot = &ascii_[codePoint];
  } else {
    // try_emplace creates the entry only when the code point was absent.
    auto [found, inserted] = others_.try_emplace(codePoint);
    if (!inserted) return found->second;
    slot = &found->second;
  }
  // Control characters take the room of a blank and draw nothing.
  const bool blank = codePoint <= 0x20 || codePoint == 0x7F;
  // Blanks and control characters are measured as the space.
  const uint32_t measured = blank ? 0x20 : codePoint;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  // If the metrics call fails, advance keeps the value the slot already held.
  if (TTF_GlyphMetrics32(font_, measured, &minX, &maxX, &minY, &maxY, &advance) == 0) slot->advance = advance;
  if (blank) return *slot;
  // Rendered white, so the colour and alpha mods below give the font colour.
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return *slot;
  ++renderedGlyphs_;
  slot->texture = SDL_CreateTextureFromSurface(renderer_, surface);
  slot->width = surface->w;
  slot->height = surface->h;
  // A glyph that reaches left of its pen position is rendered shifted right.
  slot->offsetX = std::max(0, -minX);
  SDL_FreeSurface(surface);
  if (slot->texture != nullptr) {
    // The glyph's own blend mode, whatever the renderer's draw mode is.
    SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(slot->texture, colour_.r, colour_.g, colour_.b);
    SDL_SetTextureAlphaMod(slot->texture, colour_.a);
  }
  return *slot;
}

int GlyphFont::kerning(uint32_t previous, uint32_t codePoint) {
  // A previous of 0 marks the start of the text, where no kerning applies.
  if (!useKerning_ || previous == 0) return 0;
  // previous fills the high 32 bits and codePoint the low ones, so each ordered pair has its own
  // key.
  const uint64_t key = (static_cast<uint64_t>(previous) << 32) | codePoint;
  auto [found, inserted] = kerningPairs_.try_emplace(key, 0);
  if (inserted) found->second = TTF_GetFontKerningSizeGlyphs32(font_, previous, codePoint);
  return found->second;
}

int GlyphFont::advanceOf(const Glyph& cached, size_t bytes) const {
  // With byteCells_, a character takes one advance per UTF-8 byte, so a two-byte character is
  // twice as wide.
  return byteCells_ ? cached.advance * static_cast<int>(bytes) : cached.advance;
}

int GlyphFont::textWidth(std::string_view text) {
  if (font_ == nullptr) return 0;
  int width = 0;
  uint32_t previous = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    // decodeUtf8 moves pos past the character, so pos - start is its byte length.
    const uint32_t code = decodeUtf8(text, pos);
    width += kerning(previous, code) + advanceOf(glyph(code), pos - start);
    previous = code;
  }
  return width;
}

namespace {

// Greedy wrap of one paragraph without newlines: each chunk is a word with the blanks before it,
// measured whole, and when it no longer fits the line ends before those blanks. Take width 8 with
// one unit per character and 'aaa bbbb cc'. 'aaa' (3) and ' bbbb' (5) fill the 8, and ' cc' would
// make 11, so the lines are 'aaa bbbb' and 'cc'.
void wrapParagraph(std::string_view paragraph, int width, std::vector<std::string_view>& lines,
                   const std::function<int(std::string_view)>& measure) {
  const size_t size = paragraph.size();
  size_t lineStart = 0;
  size_t pos = 0;
  int lineWidth = 0;
  while (pos < size) {
    size_t wordStart = pos;
    while (wordStart < size && paragraph[wordStart] == ' ') ++wordStart;
    size_t wordEnd = wordStart;
    while (wordEnd < size && paragraph[wordEnd] != ' ') ++wordEnd;
    if (wordEnd == wordStart) break;  // blanks at the end of a line hang past the edge
    const int chunk = measure(paragraph.substr(pos, wordEnd - pos));
    if (lineWidth + chunk <= width) {
      lineWidth += chunk;
      pos = wordEnd;
      continue;
    }
    if (pos > lineStart) {
      // Break at the blanks before the word; they are not drawn.
      lines.push_back(paragraph.substr(lineStart, pos - lineStart));
      lineStart = pos = wordStart;
      lineWidth = 0;
      continue;
    }
    // A chunk wider than the whole box: break it between characters, keeping
    // at least one character per line.
    size_t cut = pos;
    int cutWidth = 0;
    // Takes characters while they fit but always takes the first, so no line is empty and the loop
    // always moves on.
    while (cut < wordEnd) {
      const size_t next = cut + utf8CharLength(paragraph, cut);
      const int advance = measure(paragraph.substr(cut, next - cut));
      if (cut > pos && cutWidth + advance > width) break;
      cutWidth += advance;
      cut = next;
    }
    lines.push_back(paragraph.substr(lineStart, cut - lineStart));
    lineStart = pos = cut;
    lineWidth = 0;
    if (cut == size) return;  // the broken word ended the paragraph
  }
  // An empty paragraph also gives one empty line here, so blank lines between newlines are kept.
  lines.push_back(paragraph.substr(lineStart));
}

}  // namespace

std::vector<std::string_view> GlyphFont::wrapLines(std::string_view text, int width) {
  std::vector<std::string_view> lines;
  const auto measure = [this](std::string_view piece) { return textWidth(piece); };
  size_t start = 0;
  while (true) {
    // Each newline ends a paragraph, so text ending in a newline gives an empty last line.
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    wrapParagraph(text.substr(start, end - start), width, lines, measure);
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

void GlyphFont::drawLine(std::string_view line, int x, int y, const SDL_Rect& clip) {
  // The right and bottom edges are exclusive.
  const int clipRight = clip.x + clip.w;
  const int clipBottom = clip.y + clip.h;
  int pen = x;
  uint32_t previous = 0;
  for (size_t pos = 0; pos < line.size();) {
    const size_t start = pos;
    const uint32_t code = decodeUtf8(line, pos);
    pen += kerning(previous, code);
    previous = code;
    const Glyph& cached = glyph(code);
    if (cached.texture != nullptr) {
      SDL_Rect target{pen - cached.offsetX, y, cached.width, cached.height};
      // Drawing stops at the first glyph that starts at or past the right edge, and the rest of
      // the line is skipped.
      if (target.x >= clipRight) break;
      SDL_Rect source{0, 0, cached.width, cached.height};
      // Cut the glyph at the box edges.
      const int left = std::max(target.x, clip.x);
      const int top = std::max(target.y, clip.y);
      const int right = std::min(target.x + target.w, clipRight);
      const int bottom = std::min(target.y + target.h, clipBottom);
      if (right > left && bottom > top) {
        // The source is cut by the same amounts as the target, so the visible part keeps its
        // scale.
        source = {left - target.x, top - target.y, right - left, bottom - top};
        target = {left, top, right - left, bottom - top};
        SDL_RenderCopy(renderer_, cached.texture, &source, &target);
      }
    }
    // Blanks and glyphs without a texture still move the pen.
    pen += advanceOf(cached, pos - start);
  }
}

void GlyphFont::drawBox(const SDL_Rect& box, int alignment, std::string_view text) {
  if (font_ == nullptr || box.w <= 0 || box.h <= 0) return;
  // Glyphs outside the renderer's clip rectangle are not even handed to SDL.
  SDL_Rect cut = box;
  // cut is the box within the renderer's clip; with no clip set it stays the box itself.
  if (const std::optional<SDL_Rect> clip = renderClip(renderer_);
      clip && SDL_IntersectRect(&box, &*clip, &cut) == SDL_FALSE)
    return;
  // At least 1, so lines never stack on one y.
  const int step = std::max(1, lineStep());
  int y = box.y;
  for (std::string_view line : wrapLines(text, box.w)) {
    // Lines starting below the visible area are not drawn.
    if (y >= cut.y + cut.h) break;
    int x = box.x;
    if (alignment == kAlignCentre || alignment == kAlignRight) {
      // Trailing blanks are left out of the width, so the visible text meets the edge. With box.w
      // 100 and text 40 wide, x moves by 60 when right-aligned and by 30 when centred.
      const size_t last = line.find_last_not_of(' ');
      const int width = textWidth(last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1));
      x += alignment == kAlignRight ? box.w - width : (box.w - width) / 2;
    }
    drawLine(line, x, y, cut);
    y += step;
  }
}

}  // namespace qm
