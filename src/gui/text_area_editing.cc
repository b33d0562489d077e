// TextArea::update and its helpers: the editing behind the text area.
#include <algorithm>

#include "gui/input_state.h"
#include "gui/text_area.h"
#include "gui/window_loop.h"
#include "util/utf8.h"

namespace qm {

namespace {

// The editing text ends with its caret cell, so this is that cell's index and the highest a cursor
// or selection end may take; an empty string gives 0.
int lastIndex(const std::string& text) { return std::max(0, static_cast<int>(text.size()) - 1); }

// The editing key a press stands for: the keypad's keys that type no digit
// (Num Lock off) are the keys printed under their digits.
SDL_Scancode editingKey(const KeyPress& press) {
  // A press that typed something keeps its scancode, so the keypad with Num Lock on is never
  // mapped; takePress inserts typed text before it asks for the key anyway.
  if (!press.text.empty()) return press.scancode;
  switch (press.scancode) {
    case SDL_SCANCODE_KP_7: return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_1: return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_4: return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6: return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_8: return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_2: return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_PERIOD: return SDL_SCANCODE_DELETE;
    // Every other key, the main keyboard's editing keys included, stands for itself.
    default: return press.scancode;
  }
}

}  // namespace

// Each index is first clamped to [0, lastIndex], then moved back to the start of the character
// holding it: in "añb" the two bytes of ñ sit at 1 and 2, so index 2 becomes 1.
void TextArea::clampToText(const std::string& text) {
  // Every index stays on a character start, at most the caret cell's index.
  const auto clampIndex = [&](int index) {
    const int clamped = std::clamp(index, 0, lastIndex(text));
    return static_cast<int>(utf8CharStart(text, static_cast<size_t>(clamped)));
  };
  grid.cursor = clampIndex(grid.cursor);
  selectionStart = clampIndex(selectionStart);
  selectionEnd = clampIndex(selectionEnd);
}

// The selection goes first, so typing over a selection replaces it. In overwrite mode with "xy"
// and the cursor at 1, "a" replaces "y" and the cursor lands on the caret cell at 2; a following
// "b" is then inserted, giving "xab".
void TextArea::insertText(std::string_view piece, std::string& text) {
  if (piece.empty()) return;
  if (selectionStart != selectionEnd) deleteSelection(text);
  // Needed when there was no selection to delete: a cursor set from outside may lie past the text
  // or inside a character.
  clampToText(text);
  const int cursor = grid.cursor;
  // Overwriting never takes the caret cell.
  const bool overwrite = !grid.insertMode && cursor < lastIndex(text);
  // The whole character's bytes are replaced, so "a" over the two-byte ñ of "ñy" gives "ay".
  const size_t replaced = overwrite ? utf8CharLength(text, static_cast<size_t>(cursor)) : 0;
  text.replace(static_cast<size_t>(cursor), replaced, piece);
  // By the piece's bytes, so that the next keystroke never splits a character.
  grid.cursor = cursor + static_cast<int>(piece.size());
  // The cursor is left with no selection.
  selectionStart = selectionEnd = grid.cursor;
}

// Clamping first keeps both ends at or below the caret cell's index, so an end set to 99 still
// erases only up to the end of the text, never the cell itself.
void TextArea::deleteSelection(std::string& text) {
  clampToText(text);
  const int lower = std::min(selectionStart, selectionEnd);
  const int upper = std::max(selectionStart, selectionEnd);
  if (upper > lower) text.erase(static_cast<size_t>(lower), static_cast<size_t>(upper - lower));
  // Both the cursor and the empty selection go to the lower end, where the removed run began.
  grid.cursor = lower;
  selectionStart = selectionEnd = lower;
  selectedCells.clear();
}

// With a selection, Backspace and Delete act the same way: they remove the selection and nothing
// more.
void TextArea::erase(std::string& text, bool forward) {
  clampToText(text);
  if (selectionStart != selectionEnd) {
    deleteSelection(text);
    return;
  }
  const size_t cursor = static_cast<size_t>(grid.cursor);
  if (forward) {
    // At the caret cell there is nothing after the text, so Delete at the end does nothing.
    if (grid.cursor < lastIndex(text)) text.erase(cursor, utf8CharLength(text, cursor));
  } else if (grid.cursor > 0) {
    // The whole previous character goes, even when it is several bytes long, and the cursor steps
    // back to where it began.
    const size_t start = utf8PreviousStart(text, cursor);
    text.erase(start, cursor - start);
    grid.cursor = static_cast<int>(start);
  }
  selectionStart = selectionEnd = grid.cursor;
}

// The anchor is taken from the old cursor only when nothing is selected yet, so repeated
// Shift+Right keeps the first anchor and extends from it.
void TextArea::moveCaret(int to, bool select, const std::string& text) {
  const bool selected = selectionStart != selectionEnd;
  if (select && !selected) selectionStart = grid.cursor;
  grid.cursor = to;
  // The target is clamped, so a move past the end stops on the caret cell and a move into a
  // character snaps to its start.
  clampToText(text);
  // Moved without Shift, the caret leaves any selection behind.
  if (select) {
    selectionEnd = grid.cursor;
  } else {
    selectionStart = selectionEnd = grid.cursor;
  }
}

// The cursor's display index minus its column is the display index of the line's first cell. With
// the cursor at column 5 and display index 13, that cell is 8, which is then mapped back to a text
// index.
int TextArea::lineStartIndex() const {
  const int display = layout_.displayIndexOf(grid.cursor);
  return layout_.textIndexOf(display - cellOf(grid.cursor).first);
}

// A column at or past the line's cell count means the caret already stands after the line's last
// cell, so it stays put. Otherwise, with 8 cells, column 5 and display index 5, End goes to 5 + 8
// − 5 − 1 = 7.
int TextArea::lineEndIndex() const {
  const auto [column, line] = cellOf(grid.cursor);
  const int cells = layout_.cellsOnLine(line);
  if (column >= cells) return grid.cursor;
  return layout_.textIndexOf(layout_.displayIndexOf(grid.cursor) + cells - column - 1);
}

int TextArea::verticalTarget(int direction) const {
  const auto [column, line] = cellOf(grid.cursor);
  const int target = line + direction;
  if (target < 0 || target >= layout_.lineCount) return grid.cursor;
  int c = column;
  const auto cellEmpty = [&](int col) {
    const auto row = layout_.charAt.find(target);
    if (row == layout_.charAt.end()) return true;
    const auto cell = row->second.find(col);
    return cell == row->second.end() || cell->second == '\0';
  };
  while (c > 0 && cellEmpty(c)) --c;
  // indexAt is keyed by column first, then by line.
  const auto byColumn = layout_.indexAt.find(c);
  if (byColumn == layout_.indexAt.end()) return grid.cursor;
  const auto byLine = byColumn->second.find(target);
  if (byLine == byColumn->second.end()) return grid.cursor;
  return layout_.textIndexOf(byLine->second);
}

// The text itself is assigned by stepHistory. Records hold the ordered ends, so after undo the
// anchor is the lower end.
void TextArea::restoreSnapshot(const TextAreaSnapshot& snapshot) {
  grid.cursor = snapshot.cursor;
  selectionStart = snapshot.lower;
  selectionEnd = snapshot.upper;
}

// A record is added when the text differs from the current record, or when a non-empty selection
// differs from the selection recorded last. A bare caret move adds nothing.
void TextArea::recordHistory(const std::string& text) {
  const int lower = std::min(selectionStart, selectionEnd);
  const int upper = std::max(selectionStart, selectionEnd);
  // The last recorded selection lives in the window's shared text-area state, not in this object.
  const bool moved = (selectionStart != window->state->textAreas.recordedSelectionStart ||
                      selectionEnd != window->state->textAreas.recordedSelectionEnd) &&
                     selectionStart != selectionEnd;
  // Guards against a historyIndex set out of range from outside.
  historyIndex = std::clamp(historyIndex, 0, std::max(0, static_cast<int>(history.size()) - 1));
  if (history.empty() || text != history[static_cast<size_t>(historyIndex)].text || moved) {
    // A new state after undos drops the records that redo would have restored.
    if (!history.empty()) history.resize(static_cast<size_t>(historyIndex) + 1);
    history.push_back(TextAreaSnapshot{text, grid.cursor, lower, upper});
    historyIndex = static_cast<int>(history.size()) - 1;
    // Past the cap the oldest record goes: with historyMax 10000, at most 10001 records are kept.
    if (historyIndex > historyMax) {
      history.erase(history.begin());
      --historyIndex;
    }
  }
  window->state->textAreas.recordedSelectionStart = selectionStart;
  window->state->textAreas.recordedSelectionEnd = selectionEnd;
}

// The snapshot's indices are clamped after the text is restored, so a record never leaves the
// cursor outside its own text.
bool TextArea::stepHistory(std::string& text, int by) {
  historyIndex = std::clamp(historyIndex, 0, std::max(0, static_cast<int>(history.size()) - 1));
  const int to = historyIndex + by;
  // At the first record, undo returns false and leaves everything as it was; at the last, redo
  // does the same.
  if (to < 0 || to >= static_cast<int>(history.size())) return false;
  historyIndex = to;
  text = history[static_cast<size_t>(historyIndex)].text;
  restoreSnapshot(history[static_cast<size_t>(historyIndex)]);
  clampToText(text);
  // Nothing is recorded for it, so that redo stays possible.
  window->state->textAreas.recordedSelectionStart = selectionStart;
  window->state->textAreas.recordedSelectionEnd = selectionEnd;
  return true;
}

// The copied span runs from the lower end to the upper end. Both ends stay at or below the caret
// cell's index, so the cell is never copied.
bool TextArea::takeShortcut(const KeyPress& press, std::string& text) {
  const auto selected = [&] {
    const int lower = std::min(selectionStart, selectionEnd);
    const int upper = std::max(selectionStart, selectionEnd);
    return text.substr(static_cast<size_t>(lower), static_cast<size_t>(upper - lower));
  };
  // An empty clipboard pastes nothing, because insertText returns on an empty piece and leaves any
  // selection in place.
  if (isCtrlShortcut(press, 'v')) {
    insertText(clipboard, text);
  } else if (isCtrlShortcut(press, 'x')) {
    // Cut and copy without a selection leave the clipboard as it was.
    if (selectionStart != selectionEnd) {
      clipboard = selected();
      deleteSelection(text);
    }
  } else if (isCtrlShortcut(press, 'c')) {
    if (selectionStart != selectionEnd) clipboard = selected();
  } else if (isCtrlShortcut(press, 'a')) {
    // The selection and cursor end on the caret cell's index, which covers all of the text but not
    // the cell.
    selectionStart = 0;
    selectionEnd = grid.cursor = lastIndex(text);
  } else if (isCtrlShortcut(press, 'z')) {
    stepHistory(text, withShift(press) ? 1 : -1);
  } else if (isCtrlShortcut(press, 'y')) {
    stepHistory(text, 1);
  } else {
    return false;
  }
  return true;
}

// Each press starts from clamped indices, because an earlier press in the same frame may have
// shortened the text.
void TextArea::takePress(const KeyPress& press, std::string& text) {
  clampToText(text);
  // The input method dropped the pending accent for it; nothing more.
  if (press.cancelsAccent) return;
  // Typed text wins over any key, so the keypad's 7 with Num Lock on types "7" instead of acting
  // as Home.
  if (!press.text.empty()) {
    insertText(press.text, text);
    recordHistory(text);
    return;
  }
  const bool ctrl = withCtrl(press);
  const bool shift = withShift(press);
  if (ctrl && takeShortcut(press, text)) {
    // Undo and redo skip the history pass so their records survive. Every other shortcut gets one,
    // which adds a record only if the text or selection changed.
    if (!isCtrlShortcut(press, 'z') && !isCtrlShortcut(press, 'y')) recordHistory(text);
    return;
  }
  // Home, End, Up and Down go by the display lines of the text as it is now.
  layOut(text, laidOutColumns_);
  switch (editingKey(press)) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      // Ctrl+Return is the hand-in, the screen's.
      if (!ctrl) insertText("\n", text);
      break;
    case SDL_SCANCODE_BACKSPACE:
      erase(text, false);
      break;
    case SDL_SCANCODE_DELETE:
      erase(text, true);
      break;
    case SDL_SCANCODE_RIGHT:
      // Right steps over the whole character at the cursor; on the caret cell it stays.
      moveCaret(grid.cursor < lastIndex(text)
                    ? grid.cursor + static_cast<int>(utf8CharLength(text, static_cast<size_t>(grid.cursor)))
                    : grid.cursor,
                shift, text);
      break;
    case SDL_SCANCODE_LEFT:
      moveCaret(static_cast<int>(utf8PreviousStart(text, static_cast<size_t>(grid.cursor))), shift, text);
      break;
    case SDL_SCANCODE_UP:
      moveCaret(verticalTarget(-1), shift, text);
      break;
    case SDL_SCANCODE_DOWN:
      moveCaret(verticalTarget(1), shift, text);
      break;
    case SDL_SCANCODE_HOME:
      // Ctrl+Home goes to the start of the text, Home to the start of the display line.
      moveCaret(ctrl ? 0 : lineStartIndex(), shift, text);
      break;
    case SDL_SCANCODE_END:
      moveCaret(ctrl ? lastIndex(text) : lineEndIndex(), shift, text);
      break;
    case SDL_SCANCODE_INSERT:
      // Only the first press toggles: a held Insert's repeats would otherwise flip the mode back
      // and forth.
      if (!press.repeat) grid.insertMode = !grid.insertMode;
      break;
    default:
      // Keys with no editing meaning return without a history pass.
      return;
  }
  recordHistory(text);
}

void TextArea::update(std::string& text) {
  now_ = window->loop->ticks();
  clampToText(text);
  // What changed since the last frame (the first text, a selection made
  // with the mouse) is a state of its own for undo.
  recordHistory(text);
  // Presses are taken in the order they arrived, so a key typed a few milliseconds after another
  // sees its result.
  for (const KeyPress& press : window->loop->input.keyPresses) takePress(press, text);
  // Leaves the indices valid for the layout and drawing that follow in step.
  clampToText(text);
}

}  // namespace qm
