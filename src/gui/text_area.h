// The editable multi-line text box of the written-answer screen.
//
// The caller owns the edited text and passes it by reference every frame to
// TextArea::draw, which lays it out on a grid of fixed-width cells, applies
// this frame's key presses (TextArea::update: typed text, editing and
// selection keys, the text area's own clipboard, undo and redo), and draws
// the caret, the selection, the hover highlight, the text (through the
// caller's label) and optionally the grid. The text keeps the letters as
// they were typed, accents included. The layout gives the text one cell
// more, after its end, where the caret stands at the end of the text; that
// cell is never part of the text (nor of what is copied). The cursor and
// both selection ends are text indices, kept between 0 and the text's size
// and on character boundaries; cells are found through the layout's map
// between text and display indices. A character takes one cell whatever its
// number of bytes.
//
// The presses are taken one at a time, in the order they were made (see
// gui/key_press.h): each typed text, editing key and caret move at once,
// repeated at the system's key repeat while held; each shortcut (Ctrl with
// C, X, V, A, Z, Y, with plus and minus on the keypad or on the main
// keyboard) once per press. Moving the caret without Shift leaves the
// selection behind. With Num Lock off the keypad's keys are the Home, End,
// arrow and Delete keys printed on them. A Backspace that cancels a pending
// accent (a dead key, Compose) takes nothing from the text: the accent alone
// goes.
//
// A text longer than the box scrolls: the box shows the display lines from
// firstLine on, keeps the caret's line in view whenever the text, the caret
// or the box's size changes, and moves by the wheel and Page Up / Page Down
// while the pointer is over it. The layout is made again only when the text
// or the box's columns change, and only the lines shown are drawn, so an idle
// frame costs the same however long the text is. The text area keeps its
// layout between frames in a justifier of its own (layout()).
//
// TextArea::draw is TextArea::step (this frame's state: keys, layout,
// editing, caret pulse, hover fade) followed by TextArea::paint (the
// drawing). A screen that keeps its still part in a StaticLayer calls the two
// apart: paint without the moving parts (caret and hover highlight) for the
// layer, with them for the rectangles appendMovingRects gives.
//
// The text area owns its cached fill textures and destroys them with itself
// (before the renderer goes). Keys come from the window's InputState's
// presses, the mouse from its MouseState and times from its clock (all in
// the window's WindowLoop). Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/color_themes.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/key_press.h"
#include "gui/static_layer.h"
#include "gui/text_layout.h"
#include "gui/vector2d.h"

namespace qm {

/// One undo-history record.
struct TextAreaSnapshot {
  std::string text;
  int cursor = 0;
  int lower = 0;
  int upper = 0;
};

/// Geometry and caret state of one text area.
struct CellGrid {
  int fontSize = 0;
  int cellWidth = 0;
  int fillWidth = 0, fillHeight = 0;
  int caretWidth = 0, caretHeight = 0;
  int topOffset = 0;
  /// Pixels between two lines, so that the line pitch is fontSize + lineGap.
  int lineGap = 0;
  /// Typed text is inserted (narrow caret); off: it replaces (cell caret).
  bool insertMode = true;
  int caretAlphaMax = 0, caretAlphaMin = 0;
  /// Pixel position of cell (0, 0): the box position after the first frame.
  int originX = 300, originY = 200;
  float caretAlphaStep = 1.25f;
  GuiWindow* window = nullptr;
  int caretLine = 0, caretColumn = 0;
  /// Text index before which typing inserts.
  int cursor = 0;
  float caretAlpha = 193.0f;
  int caretAlphaDirection = -1;
  /// Single-colour fill textures by width and height; owned by the text area.
  std::map<int, std::map<int, SDL_Texture*>> fillTextures;
  Rgba highlightColour{175, 175, 255, 255};
};

/// What the last TextArea::step left for TextArea::paint to draw.
struct TextAreaFrame {
  SDL_Rect box{0, 0, 0, 0};
  SDL_Rect labelBox{0, 0, 0, 0};
  bool caretShown = false;
  int caretAlpha = 0;
  bool hoverShown = false;
  std::pair<int, int> hoverCell{0, 0};
  int hoverAlpha = 0;
  bool showGrid = false;
  /// How far apart the label draws its rows.
  int rowStep = 1;
  /// The scroll bar of a text longer than the box.
  bool thumbShown = false;
  SDL_Rect thumb{0, 0, 0, 0};
  Rgba frameColour{0, 0, 0, 0};
  Rgba gridColour{0, 0, 0, 0};
};

/// The text's font size and the cell it gives, kept by the screen across
/// text areas: the zoom keys change all three.
struct TextAreaZoom {
  int fontSize = 16;
  /// Width of a cell and pitch of the display lines, in pixels.
  int charWidth = 10;
  int lineHeight = 21;
};

/// How one frame draws the box: the grid's switch and the three colours.
struct TextAreaLook {
  /// Draw the box's frame and its character grid.
  bool showGrid = false;
  Rgba frameColour{0, 0, 0, 0};
  Rgba gridColour{0, 0, 0, 0};
  /// Caret, selection, hover highlight and scroll bar.
  Rgba highlightColour{175, 175, 255, 255};
};

/// What a text area keeps from its maker; the cells' sizes follow the font
/// size every frame.
struct TextAreaStyle {
  /// The caret's pulse rises to this alpha.
  int caretAlphaMax = 96;
  /// Pixels between the box's top and the top of its first row of cells.
  int topOffset = 0;
};

class TextArea {
 public:
  explicit TextArea(GuiWindow* window, const TextAreaStyle& style = {});
  ~TextArea();
  TextArea(const TextArea&) = delete;
  TextArea& operator=(const TextArea&) = delete;

  /// One frame of the text area (see the header comment): step, then paint
  /// with the moving parts. `zoom` is read and updated (zoom keys); the label
  /// draws the text in a box of the box's size at its own x, y.
  void draw(FontHolder& label, std::string& text, const SDL_Rect& box, TextAreaZoom& zoom, const TextAreaLook& look);
  /// The state of one frame, as draw changes it, without drawing anything.
  void step(FontHolder& label, std::string& text, const SDL_Rect& box, TextAreaZoom& zoom, const TextAreaLook& look);
  /// Draws what the last step prepared, in draw's order: with `moving`, the
  /// caret and the hover highlight first, then the selection, the text
  /// (through `label`, the label step was given) and the grid. Paint may
  /// run several times per step (a layer and its patches).
  void paint(FontHolder& label, bool moving);
  /// The rectangles the caret and the hover highlight cover in the frame that
  /// step prepared (none for one that draws nothing: hidden or at alpha 0).
  void appendMovingRects(std::vector<SDL_Rect>& rects) const;
  /// Everything paint without the moving parts shows that can change, for a
  /// StaticLayer's key (the label's font and colour excepted): each row of
  /// the box as a region of its own.
  void addStillKey(LayerKey& key) const;
  /// What the moving parts show in the frame step prepared (where, in which
  /// shape and how strongly), so that two frames whose keys match look the
  /// same.
  void addMovingKey(LayerKey& key) const;

  /// Fills one cell (or the insert caret) with the highlight colour at alpha,
  /// cut at the box's right and bottom edges; nothing at alpha 0.
  void fillRect(CellGrid& cells, int column, int line, bool fullCell, int alpha, const SDL_Rect& box);
  /// The rectangle such a fill covers; false when it is empty.
  static bool cellRect(const CellGrid& cells, int column, int line, bool fullCell, const SDL_Rect& box,
                       SDL_Rect& rect);
  /// Whether the point (box x + dx, box y + dy) must not be drawn.
  bool isPointOutside(const SDL_Rect& box, int dx, int dy) const;
  /// Display index of the character whose cell holds the mouse, or -1.
  int cellUnderMouse() const;
  /// Display lines the box shows whole (at least one).
  int visibleLines() const;
  /// Fills the cells of selectedCells.
  void drawSelection(const SDL_Rect& box);
  /// The layout of the text (with its caret cell) the last step made.
  const Fn::Text::TextJustifier& layout() const { return layout_; }

  /// The wrapped text drawn in the last frame.
  std::string displayText;
  CellGrid grid;
  int lineHeight = 0, charWidth = 0;
  int hoverAlphaStart = 96;
  float hoverAlphaStep = 0.5f;
  GuiWindow* window = nullptr;
  std::string clipboard;
  std::vector<TextAreaSnapshot> history;
  int historyIndex = 0;
  int historyMax = 10000;
  /// Display index -> (column, line) of the current layout.
  std::unordered_map<int, std::pair<int, int>> positions;
  std::vector<std::pair<int, int>> selectedCells;
  /// Selection anchor and moving end (text indices); equal: no selection.
  int selectionStart = 0, selectionEnd = 0;
  /// The first display line the box shows.
  int firstLine = 0;

 private:
  // The editing works on the text with its caret cell after it.

  /// This frame's presses, in order, each followed by a history pass.
  void update(std::string& text);
  /// One press: its text, or a shortcut, an editing key or a caret move.
  void takePress(const KeyPress& press, std::string& text);
  /// Ctrl with V, X, C, A, Z or Y; false for any other press.
  bool takeShortcut(const KeyPress& press, std::string& text);
  /// Puts `piece` at the cursor in place of the selection (in overwrite
  /// mode over the character at the cursor), the cursor after it.
  void insertText(std::string_view piece, std::string& text);
  /// Removes the selected characters (never the caret cell).
  void deleteSelection(std::string& text);
  /// Backspace (the character before the cursor) or Delete (the one at it);
  /// the selection instead when there is one.
  void erase(std::string& text, bool forward);
  /// The caret to text index `to`: with `select` the selection follows it
  /// from where it was, else the selection is dropped.
  void moveCaret(int to, bool select, const std::string& text);
  /// Undo (-1) or redo (+1): false when there is no such record.
  bool stepHistory(std::string& text, int by);

  /// The box's frame and its character grid.
  void drawGrid(SDL_Renderer* renderer, const SDL_Rect& box, const Rgba& frameColour, const Rgba& gridColour) const;
  void clampToText(const std::string& text);
  void restoreSnapshot(const TextAreaSnapshot& snapshot);
  void recordHistory(const std::string& text);
  /// Text index of the start or the last cell of the cursor's display line.
  int lineStartIndex() const;
  int lineEndIndex() const;
  int verticalTarget(int direction) const;
  /// Cell of a text index in the current layout.
  std::pair<int, int> cellOf(int textIndex) const;
  void selectCells();

  // The parts of a step, in its order.

  /// The zoom keys of this frame: each press of Ctrl with plus or minus (on
  /// the keypad or the main keyboard) is one step of `zoom` (and of the
  /// label's point size).
  void applyZoomKeys(FontHolder& label, TextAreaZoom& zoom);
  /// The cells' sizes and origin for this frame's font size and box.
  void sizeCells(const SDL_Rect& box, const TextAreaZoom& zoom, const Rgba& highlightColour);
  /// A held left button selects from where it was pressed and moves the caret.
  void takeMouseSelection(const std::string& text);
  /// One step of the caret's pulse between its two alphas.
  void pulseCaret();
  /// The hover highlight: restarts when the mouse moves, then fades.
  void fadeHover(const SDL_Rect& box);
  /// The lines the box shows and the rows the label draws them in, taken
  /// again only when they can have changed; the scroll bar's thumb.
  void takeShownLines(const FontHolder& label, const SDL_Rect& box);

  /// Lays the text out again when it or the columns changed since the
  /// layout was made.
  void layOut(const std::string& text, int columns);
  /// Moves firstLine by the wheel and the page keys over the box, and to the
  /// caret's line when `followCaret`.
  void scroll(const SDL_Rect& box, int lineCount, bool followCaret);

  uint32_t now_ = 0;
  TextAreaFrame frame_;
  Fn::Text::TextJustifier layout_;
  /// What the layout was made from; nothing before the first layOut.
  bool laidOut_ = false;
  std::string laidOutText_;
  int laidOutColumns_ = -1;
  /// The lines shown of displayText, and what the box showed last frame.
  std::string shownText_;
  /// The rows the label draws shownText_ in, and for what width and size.
  std::vector<std::string> shownRows_;
  int rowsWidth_ = -1;
  int rowsFontSize_ = -1;
  int shownFirstLine_ = -1;
  int shownCount_ = -1;
  int lastCaretLine_ = -1;
  int lastVisibleLines_ = -1;
  int lineCount_ = 0;
  uint32_t lastPageStep_ = 0;
};

}  // namespace qm
