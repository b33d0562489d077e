/*
 * Steps and paints an editable text box that is laid out in a grid of character cells. Each frame,
 * step temporarily appends a caret cell to the caller's text and applies Ctrl zoom keys. It then
 * sizes the cells, lays the text out, lets update edit it, takes the mouse selection, places and
 * pulses the caret, scrolls, fades the hover highlight and records the result in frame_, before
 * removing the caret cell again. paint, appendMovingRects, addStillKey and addMovingKey all read
 * frame_, so each of them must follow step in the same frame. The caret and hover fills are the
 * moving parts; the selection, text, grid and scroll thumb are the still part, which a layer cache
 * keys per row.
 */
#include "gui/text_area.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gui/glyph_font.h"
#include "gui/input_state.h"
#include "gui/line_scroll.h"
#include "gui/mouse_state.h"
#include "gui/render_clip.h"
#include "gui/window_loop.h"

namespace qm {

namespace {

// The cell after the text, where the caret stands at its end.
constexpr char kCaretCell = '|';

}  // namespace

// The window is kept in grid as well, so the static fillRect can reach the renderer through the
// cells alone.
TextArea::TextArea(GuiWindow* window, const TextAreaStyle& style) : window(window) {
  grid.topOffset = style.topOffset;
  grid.caretAlphaMax = style.caretAlphaMax;
  grid.window = window;
}

// Frees the fill textures that fillRect caches by width and then height; entries whose creation
// failed stay null and are skipped.
TextArea::~TextArea() {
  for (auto& [width, byHeight] : grid.fillTextures) {
    for (auto& [height, texture] : byHeight) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
    }
  }
}

// Steps and then paints with the moving parts, for callers that draw every frame directly rather
// than through a layer.
void TextArea::draw(FontHolder& label, std::string& text, const SDL_Rect& box, TextAreaZoom& zoom,
                    const TextAreaLook& look) {
  step(label, text, box, zoom, look);
  paint(label, true);
}

void TextArea::step(FontHolder& label, std::string& text, const SDL_Rect& box, TextAreaZoom& zoom,
                    const TextAreaLook& look) {
  // Laid out and edited with its caret cell; the caller never sees it.
  text += kCaretCell;
  label.box.w = box.w;
  label.box.h = box.h;
  applyZoomKeys(label, zoom);
  sizeCells(box, zoom, look.highlightColour);
  // Columns that fit the box after a 20-pixel margin, less one for the caret cell: a 620-wide box
  // with 16-pixel characters gives 600 / 16 - 1 = 36.
  const int columns = (box.w - 20) / std::max(1, charWidth) - 1;

  // Laid out for the text as it came in, so update works against current cells, then again after
  // update's edits; layOut returns early when text and columns are unchanged, so the second call
  // costs nothing when nothing was typed.
  layOut(text, columns);
  selectedCells.clear();
  const std::string before = text;
  update(text);
  layOut(text, columns);
  // Before the caret is placed, so the caret follows a click in the same frame.
  takeMouseSelection(text);
  selectCells();

  const auto [caretColumn, caretLine] = cellOf(grid.cursor);
  grid.caretColumn = caretColumn;
  grid.caretLine = caretLine;
  // The view is pulled to the caret only when the text changed or the caret moved to another line;
  // otherwise a wheel scroll would be undone on the next frame.
  scroll(box, layout_.lineCount, text != before || caretLine != lastCaretLine_);
  lastCaretLine_ = caretLine;
  pulseCaret();

  frame_.box = box;
  // The caret's pixel offset from the box origin, on the line counted from the first shown.
  frame_.caretShown = !isPointOutside(box, grid.caretColumn * charWidth, (grid.caretLine - firstLine) * lineHeight);
  frame_.caretAlpha = static_cast<int>(grid.caretAlpha);
  fadeHover(box);
  frame_.labelBox = label.box;
  frame_.showGrid = look.showGrid;
  frame_.frameColour = look.frameColour;
  frame_.gridColour = look.gridColour;
  takeShownLines(label, box);
  // The caret cell is removed only if it is still the last character, so the caller gets back its
  // own text plus any edits.
  if (!text.empty() && text.back() == kCaretCell) text.pop_back();
}

// Every non-repeated Ctrl press of a plus or minus key changes the size by one point below 76 and
// by 5.7% above that. For example, growing from 100 gives int(105.7) = 105 and shrinking from 100
// gives 95. The size is kept within 3 to 150, and character width and line step are derived from
// the new size.
void TextArea::applyZoomKeys(FontHolder& label, TextAreaZoom& zoom) {
  int& fontSize = zoom.fontSize;
  for (const KeyPress& press : window->loop->input.keyPresses) {
    if (press.repeat || !withCtrl(press)) continue;
    int newSize = fontSize;
    // The keypad's plus and minus, or the main keyboard's (a laptop has no
    // keypad): the key that types "=" (Shift's "+" on many layouts), "+" or
    // "-" without Shift.
    const char plain = unshiftedCharacter(press);
    const bool larger = press.scancode == SDL_SCANCODE_KP_PLUS || plain == '=' || plain == '+';
    const bool smaller = press.scancode == SDL_SCANCODE_KP_MINUS || plain == '-';
    if (larger) {
      const double step = fontSize < 76 ? 1.0 : std::max(1.0, fontSize * 0.057);
      newSize = std::min(150, static_cast<int>(fontSize + step));
    } else if (smaller) {
      const int step = fontSize < 76 ? 1 : std::max(1, static_cast<int>(fontSize * 0.057));
      newSize = std::max(3, fontSize - step);
    } else {
      continue;
    }
    // For example, size 28 gives lround(16.8) = 17 pixels per character.
    zoom.charWidth = static_cast<int>(std::lround(newSize * 0.6));
    zoom.lineHeight = lineStepFor(newSize);
    // A font size that stays is not reloaded (that would empty the glyph cache).
    if (newSize != fontSize) label.setPointSize(newSize);
    fontSize = newSize;
  }
  // Written every frame, zoomed or not, so the window's state always holds this box's current
  // size.
  window->state->textAreas.fontSize = fontSize;
}

// Cell geometry is derived from the font size: size 27 gives a cell of lround(16.2) = 16 pixels, a
// caret max(3, lround(4.0)) = 4 wide, and a row step of fontSize + lineGap, which equals
// lineStepFor(size).
void TextArea::sizeCells(const SDL_Rect& box, const TextAreaZoom& zoom, const Rgba& highlightColour) {
  lineHeight = zoom.lineHeight;
  charWidth = zoom.charWidth;
  grid.originX = box.x;
  grid.originY = box.y;
  const int size = zoom.fontSize;
  grid.fontSize = size;
  grid.cellWidth = grid.fillWidth = static_cast<int>(std::lround(size * 0.6));
  grid.fillHeight = grid.caretHeight = lineStepFor(size);
  grid.caretWidth = std::max(3, static_cast<int>(std::lround(grid.cellWidth * 0.25)));
  grid.lineGap = lineStepFor(size) - size;
  grid.highlightColour = highlightColour;
}

// While the left button is held over a cell, a press anchors the selection and a drag moves its
// end, and the cursor follows the end.
void TextArea::takeMouseSelection(const std::string& text) {
  const MouseState* mouse = &window->loop->mouse;
  if (!mouse->leftHeld) return;
  const int cell = cellUnderMouse();
  if (cell == -1) return;
  selectedCells.clear();
  const int index = layout_.textIndexOf(cell);
  if (mouse->leftPressed) selectionStart = index;
  selectionEnd = index;
  grid.cursor = index;
  clampToText(text);
}

// Moves the caret alpha by one step per frame toward the current end of its range, clamps it at
// the end it overshot and reverses direction.
void TextArea::pulseCaret() {
  grid.caretAlpha += static_cast<float>(grid.caretAlphaDirection) * grid.caretAlphaStep;
  if (grid.caretAlphaDirection == 1 && grid.caretAlpha > static_cast<float>(grid.caretAlphaMax)) {
    grid.caretAlphaDirection = -1;
    grid.caretAlpha = static_cast<float>(grid.caretAlphaMax);
  }
  if (grid.caretAlphaDirection != 1 && grid.caretAlpha < static_cast<float>(grid.caretAlphaMin)) {
    grid.caretAlpha = static_cast<float>(grid.caretAlphaMin);
    grid.caretAlphaDirection = -grid.caretAlphaDirection;
  }
}

// The hover alpha and last pointer position are shared by every text area of the window. Any
// pointer move resets the alpha to hoverAlphaStart; otherwise it drops by one step each frame
// while it is above zero.
void TextArea::fadeHover(const SDL_Rect& box) {
  const Vector2D* pointer = window->loop->mouse.position;
  WindowState::TextAreas& shared = window->state->textAreas;
  Vector2D& lastMouse = shared.lastMouse;
  if (pointer->getX() != lastMouse.getX() || pointer->getY() != lastMouse.getY()) {
    shared.hoverAlpha = static_cast<float>(hoverAlphaStart);
    lastMouse.setX(pointer->getX());
    lastMouse.setY(pointer->getY());
  } else if (shared.hoverAlpha > 0.0f) {
    shared.hoverAlpha -= hoverAlphaStep;
  }
  frame_.hoverShown = false;
  if (isPointOutside(box, static_cast<int>(pointer->getX()) - box.x, static_cast<int>(pointer->getY()) - box.y)) {
    return;
  }
  const int cell = cellUnderMouse();
  if (cell == -1) return;
  frame_.hoverShown = true;
  // positions maps a display index to its column and line, the same cell the caret and selection
  // use.
  frame_.hoverCell = positions[cell];
  frame_.hoverAlpha = static_cast<int>(std::lround(shared.hoverAlpha));
}

void TextArea::takeShownLines(const FontHolder& label, const SDL_Rect& box) {
  const int visible = visibleLines();
  if (shownFirstLine_ != firstLine || shownCount_ != visible) {
    // One line more than fit whole: the box cuts the last one at its edge.
    shownText_ = wrappedLines(displayText, firstLine, visible + 1);
    shownFirstLine_ = firstLine;
    shownCount_ = visible;
    // Marks the rows stale so the block below wraps the new text.
    rowsWidth_ = -1;  // the rows are taken again
  }
  // The rows the label draws those lines in, as it breaks them.
  const int rowsFontSize = label.font ? label.font->pointSize() : 0;
  if (rowsWidth_ != label.box.w || rowsFontSize_ != rowsFontSize) {
    shownRows_.clear();
    if (label.font) {
      for (const std::string_view row : label.font->wrapLines(shownText_, label.box.w)) shownRows_.emplace_back(row);
    }
    rowsWidth_ = label.box.w;
    rowsFontSize_ = rowsFontSize;
  }
  // Falls back to the cell line height when the label has no font, and is never below 1, since it
  // divides the box into key rows.
  frame_.rowStep = label.font ? std::max(1, label.font->lineStep()) : std::max(1, lineHeight);
  frame_.thumbShown = lineCount_ > visible;
  if (frame_.thumbShown) {
    const int travel = box.h - 4;
    const int height = std::max(10, travel * visible / lineCount_);
    const int top = (travel - height) * firstLine / std::max(1, lineCount_ - visible);
    frame_.thumb = SDL_Rect{box.x + box.w - 8, box.y + 2 + top, 4, height};
  }
}

// Caches on text and column count. A new layout also invalidates the shown lines, so
// takeShownLines takes them again.
void TextArea::layOut(const std::string& text, int columns) {
  if (laidOut_ && columns == laidOutColumns_ && text == laidOutText_) return;
  displayText = layout_.justifyMarkingBreaks(text, columns);
  positions = layout_.positionOf;
  laidOut_ = true;
  laidOutText_ = text;
  laidOutColumns_ = columns;
  lineCount_ = layout_.lineCount;
  shownFirstLine_ = -1;  // the lines shown are taken again
}

// Reads the box from frame_, which is why scroll stores it first. The result is at least 1, which
// keeps the caret clamp's bounds in order.
int TextArea::visibleLines() const {
  const int height = frame_.box.h;
  return std::max(1, height / std::max(1, lineHeight));
}

// Wheel and page-key scrolling count only while the pointer is inside the box.
void TextArea::scroll(const SDL_Rect& box, int lineCount, bool followCaret) {
  frame_.box = box;
  const int visible = visibleLines();
  const InputState* input = &window->loop->input;
  const Vector2D* pointer = window->loop->mouse.position;
  int by = 0;
  const float x = pointer->getX();
  const float y = pointer->getY();
  if (x >= static_cast<float>(box.x) && x < static_cast<float>(box.x + box.w) && y >= static_cast<float>(box.y) &&
      y < static_cast<float>(box.y + box.h)) {
    by = wheelScrollLines(input->mouseEvents, input->eventCount) +
         pageKeyStep(input->frameKeys(), now_, lastPageStep_) * pageScrollLines(visible);
  }
  firstLine = scrolledFirstLine(firstLine, by, lineCount, visible);
  // A change in the visible count, for example after a zoom, also pulls the caret back into view.
  if (followCaret || visible != lastVisibleLines_) {
    // The caret's line in view: the fewest lines moved that show it.
    firstLine = std::clamp(firstLine, grid.caretLine - visible + 1, grid.caretLine);
    firstLine = scrolledFirstLine(firstLine, 0, lineCount, visible);
  }
  lastVisibleLines_ = visible;
}

// The caret and hover fills are drawn only when moving is set, so a layer can draw the still part
// without them. Fills go first so the label's text lands on top, and the grid and thumb are drawn
// last.
void TextArea::paint(FontHolder& label, bool moving) {
  const TextAreaFrame& frame = frame_;
  const SDL_Rect& box = frame.box;
  if (moving) {
    if (frame.caretShown) fillRect(grid, grid.caretColumn, grid.caretLine - firstLine, false, frame.caretAlpha, box);
    if (frame.hoverShown) {
      fillRect(grid, frame.hoverCell.first, frame.hoverCell.second - firstLine, true, frame.hoverAlpha, box);
    }
  }
  drawSelection(box);
  label.draw(shownText_);

  if (frame.showGrid && window != nullptr) drawGrid(window->renderer, box, frame.frameColour, frame.gridColour);
  if (frame.thumbShown && window != nullptr) {
    const Rgba& c = grid.highlightColour;
    SDL_SetRenderDrawBlendMode(window->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(window->renderer, c.r, c.g, c.b, 160);
    SDL_RenderFillRect(window->renderer, &frame.thumb);
  }
}

void TextArea::drawGrid(SDL_Renderer* renderer, const SDL_Rect& box, const Rgba& frameColour,
                        const Rgba& gridColour) const {
  // SDL draws a line as one point per pixel, each clipped on its own. Inside a
  // clip rectangle (a patch of a frame) only the lines that cross it are
  // handed over, cut to it: the same pixels, a fraction of the points.
  const std::optional<SDL_Rect> clipSet = renderClip(renderer);
  // The clip's right and bottom edges are kept inclusive to match the inclusive ends of a drawn
  // line.
  const bool clipped = clipSet.has_value();
  const SDL_Rect clip = clipSet.value_or(SDL_Rect{0, 0, 0, 0});
  const int clipRight = clip.x + clip.w - 1;
  const int clipBottom = clip.y + clip.h - 1;
  const auto line = [&](int x1, int y1, int x2, int y2) {
    if (clipped) {
      // Lines are horizontal or vertical; both ends are drawn.
      const int fromX = std::max(std::min(x1, x2), clip.x), toX = std::min(std::max(x1, x2), clipRight);
      const int fromY = std::max(std::min(y1, y2), clip.y), toY = std::min(std::max(y1, y2), clipBottom);
      if (fromX > toX || fromY > toY) return;
      SDL_RenderDrawLine(renderer, fromX, fromY, toX, toY);
      return;
    }
    SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
  };

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, frameColour.r, frameColour.g, frameColour.b, frameColour.a);
  // The outline is out of the clip's reach when the clip misses the box or
  // lies wholly inside the outline.
  const SDL_Rect inside{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
  SDL_Rect within{0, 0, 0, 0};
  // For example, a clip lying wholly within the box's inner rectangle intersects it in exactly
  // itself, so the outline is skipped.
  const bool outlineOutOfReach =
      clipped && (SDL_HasIntersection(&clip, &box) == SDL_FALSE ||
                  (SDL_IntersectRect(&clip, &inside, &within) == SDL_TRUE && SDL_RectEquals(&within, &clip) == SDL_TRUE));
  if (!outlineOutOfReach) SDL_RenderDrawRect(renderer, &box);
  SDL_RenderDrawPoint(renderer, box.x + box.w - 1, box.y + box.h - 1);
  SDL_SetRenderDrawColor(renderer, gridColour.r, gridColour.g, gridColour.b, gridColour.a);
  // Horizontal lines are drawn every lineHeight below the top. For a box at y 97 and 373 high with
  // 35-pixel lines, that gives 10 lines from 132 to 447.
  if (lineHeight > 0 && lineHeight <= box.h) {
    for (int y = box.y + lineHeight; y <= box.y + box.h; y += lineHeight) line(box.x + 1, y, box.x + box.w - 1, y);
  }
  // Vertical lines are drawn every charWidth from the left edge, including the edge itself: x =
  // 10, 26, ... 618 for a box at x 10 and 620 wide.
  if (charWidth > 0 && box.w >= 0) {
    for (int x = box.x; x <= box.x + box.w; x += charWidth) line(x, box.y + 1, x, box.y + box.h - 1);
  }
}

// A rectangle is added only where fillRect would change pixels, meaning the alpha's low byte is
// nonzero and cellRect leaves some area. Because it is computed by the same cellRect, a patch
// covers exactly what is filled.
void TextArea::appendMovingRects(std::vector<SDL_Rect>& rects) const {
  const TextAreaFrame& frame = frame_;
  SDL_Rect rect{0, 0, 0, 0};
  if (frame.caretShown && (frame.caretAlpha & 0xFF) != 0 &&
      cellRect(grid, grid.caretColumn, grid.caretLine - firstLine, false, frame.box, rect)) {
    rects.push_back(rect);
  }
  if (frame.hoverShown && (frame.hoverAlpha & 0xFF) != 0 &&
      cellRect(grid, frame.hoverCell.first, frame.hoverCell.second - firstLine, true, frame.box, rect)) {
    rects.push_back(rect);
  }
}

void TextArea::addStillKey(LayerKey& key) const {
  const TextAreaFrame& frame = frame_;
  key.add(frame.box).add(frame.labelBox);
  if (frame.thumbShown) key.add(frame.thumb);
  for (const int value : {firstLine, grid.fontSize, grid.cellWidth, grid.lineGap, lineHeight, charWidth,
                          frame.rowStep, frame.showGrid ? 1 : 0,
                          window != nullptr ? window->width : 0, window != nullptr ? window->height : 0}) {
    key.add(static_cast<int64_t>(value));
  }
  for (const Rgba& colour : {frame.frameColour, frame.gridColour, grid.highlightColour}) {
    key.add(SDL_Color{colour.r, colour.g, colour.b, colour.a});
  }
  // Each row of the box on its own: its text and its selected cells. A row's
  // glyphs start at its top and are at most two rows tall; its cells fill
  // it. So typing draws again only the rows it changed.
  const SDL_Rect& box = frame.box;
  // The box is cut into rows of rowStep, rounded up: 373 / 35 gives 11 rows.
  const int rows = box.h > 0 ? (box.h + frame.rowStep - 1) / frame.rowStep : 0;
  std::vector<std::string> bytes(static_cast<size_t>(rows));
  for (int row = 0; row < rows && row < static_cast<int>(shownRows_.size()); ++row)
    bytes[static_cast<size_t>(row)] = shownRows_[static_cast<size_t>(row)];
  for (const auto& [column, line] : selectedCells) {
    const int row = line - firstLine;
    if (row < 0 || row >= rows) continue;
    const int32_t cell = column;
    // Each selected cell adds a NUL and the column's four raw bytes, so a selection changes its
    // row's bytes even when the text does not change.
    bytes[static_cast<size_t>(row)].append(1, '\0').append(reinterpret_cast<const char*>(&cell), sizeof cell);
  }
  for (int row = 0; row < rows; ++row) {
    // Each region is two rows tall, clipped to the box, because glyphs may reach into the next
    // row. The last of 11 rows at y 447 is cut from 70 to 23 pixels.
    const SDL_Rect band{box.x, box.y + row * frame.rowStep, box.w, 2 * frame.rowStep};
    SDL_Rect inside{0, 0, 0, 0};
    if (SDL_IntersectRect(&box, &band, &inside) == SDL_FALSE) continue;
    key.addRegion(inside, bytes[static_cast<size_t>(row)]);
  }
}

// Caret and hover state, with lines taken relative to the first shown line, so a scroll counts as
// a change.
void TextArea::addMovingKey(LayerKey& key) const {
  const TextAreaFrame& frame = frame_;
  // Only the low byte of an alpha reaches the fill.
  const int caretAlpha = frame.caretShown ? frame.caretAlpha & 0xFF : 0;
  const int hoverAlpha = frame.hoverShown ? frame.hoverAlpha & 0xFF : 0;
  for (const int value : {caretAlpha, grid.caretColumn, grid.caretLine - firstLine, grid.insertMode ? 1 : 0, hoverAlpha,
                          frame.hoverCell.first, frame.hoverCell.second - firstLine}) {
    key.add(static_cast<int64_t>(value));
  }
}

// In insert mode the caret is a thin bar, and anything else fills the whole cell. Overflow past
// the box's right and bottom edges is trimmed, but the left and top edges are not. For example, x
// 618 with a 16-pixel fill in a box ending at 630 leaves a width of 12. Returns false when nothing
// is left.
bool TextArea::cellRect(const CellGrid& cells, int column, int line, bool fullCell, const SDL_Rect& box,
                        SDL_Rect& rect) {
  const bool caret = !fullCell && cells.insertMode;
  int width = caret ? cells.caretWidth : cells.fillWidth;
  int height = caret ? cells.caretHeight : cells.fillHeight;
  const int x = column * cells.cellWidth + cells.originX;
  const int y = (cells.fontSize + cells.lineGap) * line + cells.originY + cells.topOffset;
  width -= std::max(0, x + width - (box.x + box.w));
  height -= std::max(0, y + height - (box.y + box.h));
  rect = SDL_Rect{x, y, width, height};
  return width > 0 && height > 0;
}

// One texture is cached per fill size, filled with the highlight colour at full alpha; each draw
// sets its alpha through the texture's alpha modulation.
void TextArea::fillRect(CellGrid& cells, int column, int line, bool fullCell, int alpha, const SDL_Rect& box) {
  if (cells.window == nullptr || cells.window->renderer == nullptr) return;
  // A fill at alpha 0 changes no pixel (the caret at the bottom of its pulse,
  // a hover highlight that has faded).
  if ((alpha & 0xFF) == 0) return;
  SDL_Rect target{0, 0, 0, 0};
  if (!cellRect(cells, column, line, fullCell, box, target)) return;
  const int width = target.w;
  const int height = target.h;

  SDL_Renderer* renderer = cells.window->renderer;
  SDL_Texture*& texture = cells.fillTextures[width][height];
  if (texture == nullptr) {
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (surface == nullptr) return;
    const Rgba& c = cells.highlightColour;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, c.r, c.g, c.b, 255));
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return;
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_SetTextureAlphaMod(texture, static_cast<uint8_t>(alpha & 0xFF));
  const SDL_Rect source{0, 0, width, height};
  SDL_RenderCopy(renderer, texture, &source, &target);
}

// dx and dy are offsets from the box. A point counts as outside from the box's last column or row
// onward, and also on the window's edge pixels: for a box 620 wide, dx 619 is already outside.
bool TextArea::isPointOutside(const SDL_Rect& box, int dx, int dy) const {
  if (dx >= box.w - 1 || dy >= box.h - 1 || dx < 0 || dy < 0) return true;
  const int windowWidth = window != nullptr ? window->width : 0;
  const int windowHeight = window != nullptr ? window->height : 0;
  const int x = box.x + dx;
  const int y = box.y + dy;
  // Both in window pixels: the bottom edge is tested as the right edge is.
  if (x >= windowWidth - 1 || y >= windowHeight - 1) return true;
  return x <= 0 || y <= 0;
}

// Returns the display index of the cell under the pointer, or -1 when nothing is laid out, the
// pointer is above or left of the origin, or no character sits there.
int TextArea::cellUnderMouse() const {
  if (!laidOut_ || charWidth <= 0 || lineHeight <= 0) return -1;
  const Vector2D* pointer = window->loop->mouse.position;
  // From the box origin, where the cells are drawn, and the first line shown.
  const float dx = pointer->getX() - static_cast<float>(grid.originX);
  const float dy = pointer->getY() - static_cast<float>(grid.topOffset + grid.originY);
  if (dx < 0.0f || dy < 0.0f) return -1;
  const int column = static_cast<int>(dx) / charWidth;
  const int line = static_cast<int>(dy) / lineHeight + firstLine;
  const auto byColumn = layout_.indexAt.find(column);
  if (byColumn == layout_.indexAt.end()) return -1;
  const auto byLine = byColumn->second.find(line);
  if (byLine == byColumn->second.end()) return -1;
  // The cell after a line's last character leads to the next line's first
  // character, which is drawn elsewhere.
  const auto position = layout_.positionOf.find(byLine->second);
  if (position == layout_.positionOf.end() || position->second != std::make_pair(column, line)) return -1;
  return byLine->second;
}

// Cells are taken relative to the first shown line, and those scrolled out of the box are skipped.
void TextArea::drawSelection(const SDL_Rect& box) {
  for (const auto& [column, line] : selectedCells) {
    const int shown = line - firstLine;
    if (!isPointOutside(box, column * charWidth, shown * lineHeight)) fillRect(grid, column, shown, true, 255, box);
  }
}

// Maps a text index through its display index to a cell. An index past the end gets the cell after
// the last character, and empty text gets the cell (0, 0).
std::pair<int, int> TextArea::cellOf(int textIndex) const {
  const int display = layout_.displayIndexOf(textIndex);
  const auto found = layout_.positionOf.find(display);
  if (found != layout_.positionOf.end()) return found->second;
  // Past the last character: the cell after it.
  const auto previous = layout_.positionOf.find(display - 1);
  if (previous != layout_.positionOf.end()) return {previous->second.first + 1, previous->second.second};
  return {0, 0};
}

// The selection is half-open and its order does not matter: equal ends select nothing, and start 9
// with end 2 selects indices 2 to 8.
void TextArea::selectCells() {
  selectedCells.clear();
  const int lower = std::min(selectionStart, selectionEnd);
  const int upper = std::max(selectionStart, selectionEnd);
  for (int index = lower; index < upper; ++index) selectedCells.push_back(cellOf(index));
}

}  // namespace qm
