// TextArea::update and its helpers: the editing behind the text area.
#include <algorithm>

#include "config/gui_tables.h"
#include "gui/gui_clock.h"
#include "gui/input_state.h"
#include "gui/text_area.h"
#include "util/accents.h"
#include "util/utf8.h"

namespace qm {

namespace {

int lastIndex(const std::string& text) { return std::max(0, static_cast<int>(text.size()) - 1); }

}  // namespace

// A key pressed and let go again before the frame looks counts in its frame.
bool TextArea::keyDown(int scancode) const { return getInputState()->keyDownOrPressed(scancode); }

bool TextArea::ctrlDown() const { return keyDown(SDL_SCANCODE_LCTRL) || keyDown(SDL_SCANCODE_RCTRL); }

bool TextArea::shiftDown() const { return keyDown(SDL_SCANCODE_LSHIFT) || keyDown(SDL_SCANCODE_RSHIFT); }

bool TextArea::repeatActs(int scancode, int delayId, bool down, uint32_t now) {
  const uint32_t delay = delayMs(delayId);
  if (!down) {
    // Released: the next press acts at once.
    keyLastTicks[scancode] = now - delay;
    return false;
  }
  const auto found = keyLastTicks.find(scancode);
  const uint32_t last = found == keyLastTicks.end() ? 0 : found->second;
  if (now - last <= delay) return false;
  keyLastTicks[scancode] = now;
  return true;
}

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

void TextArea::insertPieces(std::vector<std::string>& pieces, std::string& text, const std::string& justified,
                            bool atEnd) {
  insertPiecesImpl(pieces, text, justified, atEnd, true);
}

void TextArea::insertPiecesImpl(std::vector<std::string>& pieces, std::string& text, const std::string& justified,
                                bool atEnd, bool typed) {
  const uint32_t now = now_;
  const uint32_t returnDelay = delayMs(delay::kReturn);
  for (std::string& piece : pieces) {
    // Folded now, so that the cursor moves by the bytes that stay.
    stripAccents(piece);
    if (piece.empty()) continue;
    clampToText(text);
    const int cursor = grid.cursor;
    // Overwriting never takes the caret cell.
    const bool overwrite = !grid.insertMode && !atEnd && cursor < static_cast<int>(justified.size()) &&
                           cursor + 1 <= static_cast<int>(text.size()) && cursor < lastIndex(text);
    if (typed && piece == "\n") {
      // A held Return types a line break at most once per Return delay.
      const auto found = keyLastTicks.find(SDL_SCANCODE_RETURN);
      const uint32_t last = found == keyLastTicks.end() ? 0 : found->second;
      if (now - last <= returnDelay) continue;
      keyLastTicks[SDL_SCANCODE_RETURN] = keyLastTicks[SDL_SCANCODE_RETURN2] = now;
    } else {
      keyLastTicks[SDL_SCANCODE_RETURN] = keyLastTicks[SDL_SCANCODE_RETURN2] = now - returnDelay;
    }
    const size_t replaced = overwrite ? utf8CharLength(text, static_cast<size_t>(cursor)) : 0;
    text.replace(static_cast<size_t>(cursor), replaced, piece);
    // By the piece's bytes, so that the next keystroke never splits a character.
    grid.cursor = cursor + static_cast<int>(piece.size());
  }
  pieces.clear();
}

void TextArea::insertCharacters(std::string_view bytes, std::string& text, const std::string& justified,
                                bool atEnd) {
  std::vector<std::string> pieces;
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t length = utf8CharLength(bytes, pos);
    pieces.emplace_back(bytes.substr(pos, length));
    pos += length;
  }
  // Pasted and chorded characters are not typed keys: their line breaks are
  // all kept.
  insertPiecesImpl(pieces, text, justified, atEnd, false);
}

void TextArea::deleteSelection(std::string& text) {
  clampToText(text);
  const int lower = std::min(selectionStart, selectionEnd);
  const int upper = std::max(selectionStart, selectionEnd);
  if (upper > lower) text.erase(static_cast<size_t>(lower), static_cast<size_t>(upper - lower));
  grid.cursor = lower;
  selectionStart = selectionEnd = lower;
  selectedCells.clear();
}

void TextArea::handleEraseKeys(std::string& text, bool& changed) {
  const uint32_t now = now_;
  clampToText(text);
  const bool selection = selectionStart != selectionEnd;

  const bool backspaceMayAct = !text.empty() && (selection || grid.cursor > 0);
  if (repeatActs(SDL_SCANCODE_BACKSPACE, delay::kBackspace, keyDown(SDL_SCANCODE_BACKSPACE) && backspaceMayAct, now)) {
    if (selection) {
      deleteSelection(text);
    } else {
      const size_t start = utf8PreviousStart(text, static_cast<size_t>(grid.cursor));
      text.erase(start, static_cast<size_t>(grid.cursor) - start);
      grid.cursor = static_cast<int>(start);
    }
    changed = true;
  }

  clampToText(text);
  const bool selectionNow = selectionStart != selectionEnd;
  const bool deleteMayAct = !text.empty() && (selectionNow || grid.cursor < lastIndex(text));
  if (repeatActs(SDL_SCANCODE_DELETE, delay::kDelete, keyDown(SDL_SCANCODE_DELETE) && deleteMayAct, now)) {
    if (selectionNow) {
      deleteSelection(text);
    } else {
      text.erase(static_cast<size_t>(grid.cursor), utf8CharLength(text, static_cast<size_t>(grid.cursor)));
    }
    changed = true;
  }
}

int TextArea::lineStartIndex(const Fn::Text::TextJustifier& justifier) const {
  const int display = justifier.displayIndexOf(grid.cursor);
  return justifier.textIndexOf(display - cellOf(justifier, grid.cursor).first);
}

int TextArea::lineEndIndex(const Fn::Text::TextJustifier& justifier) const {
  const auto [column, line] = cellOf(justifier, grid.cursor);
  const int cells = justifier.cellsOnLine(line);
  if (column >= cells) return grid.cursor;
  return justifier.textIndexOf(justifier.displayIndexOf(grid.cursor) + cells - column - 1);
}

int TextArea::verticalTarget(const Fn::Text::TextJustifier& justifier, int direction) const {
  const auto [column, line] = cellOf(justifier, grid.cursor);
  const int target = line + direction;
  int c = column;
  const auto cellEmpty = [&](int col) {
    const auto row = justifier.charAt.find(target);
    if (row == justifier.charAt.end()) return true;
    const auto cell = row->second.find(col);
    return cell == row->second.end() || cell->second == '\0';
  };
  while (c > 0 && cellEmpty(c)) --c;
  const auto byColumn = justifier.indexAt.find(c);
  if (byColumn == justifier.indexAt.end()) return grid.cursor;
  const auto byLine = byColumn->second.find(target);
  if (byLine == byColumn->second.end()) return grid.cursor;
  return justifier.textIndexOf(byLine->second);
}

void TextArea::restoreSnapshot(const TextAreaSnapshot& snapshot) {
  grid.cursor = snapshot.cursor;
  selectionStart = snapshot.lower;
  selectionEnd = snapshot.upper;
}

void TextArea::recordHistory(const std::string& text) {
  const int lower = std::min(selectionStart, selectionEnd);
  const int upper = std::max(selectionStart, selectionEnd);
  const bool moved = (selectionStart != lastRecordedSelectionStart() || selectionEnd != lastRecordedSelectionEnd()) &&
                     selectionStart != selectionEnd;
  historyIndex = std::clamp(historyIndex, 0, std::max(0, static_cast<int>(history.size()) - 1));
  if (history.empty() || text != history[static_cast<size_t>(historyIndex)].text || moved) {
    TextAreaSnapshot snapshot{text, grid.cursor, lower, upper};
    if (!history.empty() && historyIndex < static_cast<int>(history.size()) - 1) {
      history[static_cast<size_t>(++historyIndex)] = std::move(snapshot);
    } else {
      history.push_back(std::move(snapshot));
      historyIndex = static_cast<int>(history.size()) - 1;
    }
    if (historyIndex > historyMax) {
      history.erase(history.begin());
      --historyIndex;
    }
  }
}

void TextArea::update(std::string& text, const std::string& justified, bool& changed,
                      Fn::Text::TextJustifier& justifier) {
  const uint32_t now = now_ = guiTicks();
  clampToText(text);
  const bool atEnd = !grid.insertMode && grid.cursor >= static_cast<int>(text.size()) - 1;

  // Right Alt chords type the characters the input state dropped.
  for (const auto& [id, chord] : altGrCharacters()) {
    const uint32_t delay = delayMs(id);
    if (keyDown(SDL_SCANCODE_RALT) && keyDown(chord.scancode)) {
      const auto found = altGrLastTicks.find(id);
      const uint32_t last = found == altGrLastTicks.end() ? 0 : found->second;
      if (now - last > delay) {
        altGrLastTicks[id] = now;
        insertCharacters(chord.text, text, justified, atEnd);
      }
    } else {
      altGrLastTicks[id] = now - delay;
    }
  }

  // Every fragment typed since the last frame.
  std::vector<std::string>& typed = getInputState()->typedText;
  if (!typed.empty()) {
    if (selectionStart != selectionEnd) deleteSelection(text);
    insertPieces(typed, text, justified, atEnd);
    changed = true;
  }

  if (now - lastKeyPass > static_cast<uint32_t>(keyIntervalMs)) {
    clampToText(text);
    const bool ctrl = ctrlDown();
    const bool shift = shiftDown();
    const auto selected = [&] {
      const int lower = std::min(selectionStart, selectionEnd);
      const int upper = std::max(selectionStart, selectionEnd);
      return text.substr(static_cast<size_t>(lower), static_cast<size_t>(upper - lower));
    };

    if (ctrl && keyDown(SDL_SCANCODE_V)) {
      if (selectionStart != selectionEnd) deleteSelection(text);
      insertCharacters(clipboard, text, justified, atEnd);
      changed = true;
    }
    if (ctrl && keyDown(SDL_SCANCODE_X)) {
      if (selectionStart != selectionEnd) {
        clipboard = selected();
        deleteSelection(text);
      }
      changed = true;
    }
    if (ctrl && keyDown(SDL_SCANCODE_C) && selectionStart != selectionEnd) clipboard = selected();

    handleEraseKeys(text, changed);
    clampToText(text);

    if (repeatActs(SDL_SCANCODE_RIGHT, delay::kSideways, keyDown(SDL_SCANCODE_RIGHT), now) && grid.cursor < lastIndex(text)) {
      changed = true;
      if (shift) {
        selectionEnd += static_cast<int>(std::max<size_t>(1, utf8CharLength(text, static_cast<size_t>(selectionEnd))));
        changed = false;
      }
      grid.cursor += static_cast<int>(utf8CharLength(text, static_cast<size_t>(grid.cursor)));
      clampToText(text);
    }
    if (repeatActs(SDL_SCANCODE_LEFT, delay::kSideways, keyDown(SDL_SCANCODE_LEFT), now) && grid.cursor > 0) {
      changed = true;
      if (shift) {
        selectionEnd = static_cast<int>(utf8PreviousStart(text, static_cast<size_t>(std::max(0, selectionEnd))));
        changed = false;
      }
      grid.cursor = static_cast<int>(utf8PreviousStart(text, static_cast<size_t>(grid.cursor)));
    }

    if (ctrl && keyDown(SDL_SCANCODE_HOME)) {
      grid.cursor = 0;
      if (shift) selectionEnd = 0;
    }
    if (ctrl && keyDown(SDL_SCANCODE_END)) {
      grid.cursor = lastIndex(text);
      if (shift) selectionEnd = grid.cursor;
    }
    if (ctrl && keyDown(SDL_SCANCODE_A)) {
      selectionStart = 0;
      selectionEnd = lastIndex(text);
    }
    if (keyDown(SDL_SCANCODE_HOME) && grid.cursor > 0) {
      grid.cursor = lineStartIndex(justifier);
      if (shift) selectionEnd = grid.cursor;
    }
    if (keyDown(SDL_SCANCODE_END) && grid.cursor < static_cast<int>(text.size())) {
      grid.cursor = lineEndIndex(justifier);
      if (shift) selectionEnd = grid.cursor;
    }
    clampToText(text);
    lastKeyPass = now;

    bool restored = false;
    if (keyDown(SDL_SCANCODE_LCTRL)) {
      const bool undo = keyDown(SDL_SCANCODE_Z) && !shift;
      const bool redo = keyDown(SDL_SCANCODE_Y) || (keyDown(SDL_SCANCODE_Z) && shift);
      historyIndex = std::clamp(historyIndex, 0, std::max(0, static_cast<int>(history.size()) - 1));
      if (undo && historyIndex > 0) {
        --historyIndex;
        text = history[static_cast<size_t>(historyIndex)].text;
        restoreSnapshot(history[static_cast<size_t>(historyIndex)]);
        restored = true;
      } else if (redo && historyIndex < static_cast<int>(history.size()) - 1) {
        ++historyIndex;
        text = history[static_cast<size_t>(historyIndex)].text;
        restoreSnapshot(history[static_cast<size_t>(historyIndex)]);
        restored = true;
      }
      clampToText(text);
    }
    // A pass that undid or redid records nothing, so redo stays possible.
    if (!restored) recordHistory(text);
    lastRecordedSelectionStart() = selectionStart;
    lastRecordedSelectionEnd() = selectionEnd;
  }

  if (now - lastVerticalPass > static_cast<uint32_t>(verticalIntervalMs)) {
    const int line = cellOf(justifier, grid.cursor).second;
    const bool shift = shiftDown();
    const auto moveVertically = [&](int direction) {
      changed = true;
      grid.cursor = verticalTarget(justifier, direction);
      clampToText(text);
      if (shift) {
        selectionEnd = grid.cursor;
        changed = false;
      }
    };
    if (repeatActs(SDL_SCANCODE_UP, delay::kVertical, keyDown(SDL_SCANCODE_UP), now) && line > 0) moveVertically(-1);
    if (repeatActs(SDL_SCANCODE_DOWN, delay::kVertical, keyDown(SDL_SCANCODE_DOWN), now) && line < justifier.lineCount - 1) moveVertically(1);
    lastVerticalPass = now;
  }

  clampToText(text);
}

}  // namespace qm
