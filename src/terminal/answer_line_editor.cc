#include "terminal/answer_line_editor.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "terminal/console_keys.h"
#include "util/terminal_charset.h"
#include "util/text_columns.h"
#include "util/utf8.h"

namespace qm {

namespace {
constexpr int kEnter = 10;
constexpr int kEscape = 27;
constexpr int kTab = 9;
// Bytes of the character that `lead` begins; 0 when it begins none.
size_t characterLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may follow the bytes of an unfinished character: the
// well-formed sequences only, so no overlong form, surrogate or code point
// past U+10FFFF gets in, nor a C1 control (U+0080 to U+009F), which is left
// out like the other control codes.
bool continuesCharacter(const std::string& begun, unsigned char byte) {
  if (!isUtf8Continuation(byte)) return false;
  if (begun.size() > 1) return true;
  switch (static_cast<unsigned char>(begun[0])) {
    case 0xC2: return byte >= 0xA0;
    case 0xE0: return byte >= 0xA0;
    case 0xED: return byte <= 0x9F;
    case 0xF0: return byte >= 0x90;
    case 0xF4: return byte <= 0x8F;
    default: return true;
  }
}

// The columns `character` takes with the cursor at `at`: its own, or for a
// tab the blanks to the next tab stop (none past the last column).
int cellsOf(std::string_view character, const AnswerLineEditor::Cursor& at, int width) {
  if (character == "\t") {
    const int column = at.atLineEnd ? 0 : at.column;
    return std::min(kTabStop - column % kTabStop, width - column);
  }
  // A letter the terminal's set lacks shows as one "?".
  if (character != "?" && textForTerminal(character) == "?") return 1;
  size_t start = 0;
  return columnsOf(decodeUtf8(character, start));
}

// Moves `cursor` past a character of `cells` columns as the terminal does
// (a wide character that does not fit on the row begins the next one); where
// the character begins.
AnswerLineEditor::Cursor advance(AnswerLineEditor::Cursor& cursor, int cells, int width) {
  if (cells == 0) return cursor;
  if (cursor.atLineEnd || cursor.column + cells > width) {
    ++cursor.row;
    cursor.column = 0;
    cursor.atLineEnd = false;
  }
  const AnswerLineEditor::Cursor start = cursor;
  cursor.column += cells;
  if (cursor.column >= width) {
    cursor.column = width - 1;
    cursor.atLineEnd = true;
  }
  return start;
}

// The width of the terminal the keys are typed at; a width no line reaches
// when it is unknown, or when the cursor cannot be moved there (TERM=dumb).
int screenWidth(const TerminalView& view) {
  const int columns = view.echoControls ? view.sizeNow().columns : 0;
  return columns >= 2 ? columns : 1 << 20;
}

// What shows `text` with the cursor at `cursor`, which moves past it.
std::string shownText(std::string_view text, AnswerLineEditor::Cursor& cursor, int width) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const std::string_view character = text.substr(at, utf8CharLength(text, at));
    const int cells = cellsOf(character, cursor, width);
    advance(cursor, cells, width);
    shown += character == "\t" ? std::string(static_cast<size_t>(cells), ' ') : textForTerminal(character);
    at += character.size();
  }
  return shown;
}

// A character of the current line and where it was drawn.
struct Placed {
  size_t at;
  AnswerLineEditor::Cursor start;
  int cells;
};

// Where each character of `line` is drawn; `end` is where the cursor stands
// after the last.
std::vector<Placed> layOut(const std::string& line, int width, AnswerLineEditor::Cursor& end) {
  std::vector<Placed> placed;
  end = AnswerLineEditor::Cursor{};
  for (size_t at = 0; at < line.size();) {
    const std::string_view character = std::string_view(line).substr(at, utf8CharLength(line, at));
    const int cells = cellsOf(character, end, width);
    placed.push_back({at, advance(end, cells, width), cells});
    at += character.size();
  }
  return placed;
}

// The cursor moved from `from` back to `to` (on the same row or above).
std::string moveBack(const AnswerLineEditor::Cursor& from, const AnswerLineEditor::Cursor& to) {
  std::string move = "\r";
  if (from.row > to.row) move += "\033[" + std::to_string(from.row - to.row) + "A";
  if (to.column > 0) move += "\033[" + std::to_string(to.column) + "C";
  return move;
}

// Whether the cursor stands right after the cell that `placed` drew, on its
// row: Backspaces then reach it.
bool rightAfter(const AnswerLineEditor::Cursor& cursor, const Placed& placed) {
  return !cursor.atLineEnd && cursor.row == placed.start.row && cursor.column == placed.start.column + placed.cells;
}
}  // namespace

void AnswerLineEditor::echo(const std::string& text) { writeEcho(view_, text); }

void AnswerLineEditor::add(const std::string& character) {
  current_ += character;
  echo(shownText(character, cursor_, screenWidth(view_)));
}

// A character that takes columns has them wiped. A zero-width one sits in the
// cell of the character before it, so that cell is written again without it;
// the cursor ends where it was. Where the cursor is not right after the cell
// (the character began a row, or filled the last column), it is taken there
// first. Where nothing was typed nothing is erased: a Backspace there would
// move some terminals' cursor up a row (rxvt-unicode).
void AnswerLineEditor::eraseLast() {
  if (current_.empty()) return;
  const int width = screenWidth(view_);
  Cursor end;
  const std::vector<Placed> placed = layOut(current_, width, end);
  const Placed last = placed.back();
  current_.erase(last.at);
  if (last.cells > 0) {
    const std::string back(static_cast<size_t>(last.cells), '\b');
    std::string erase = rightAfter(cursor_, last) ? back + std::string(static_cast<size_t>(last.cells), ' ') + back
                                                  : moveBack(cursor_, last.start) + "\033[K";
    cursor_ = last.start;
    // A wide character that did not fit at the end of a row began the next
    // one: the next character goes where it would not fit.
    layOut(current_, width, end);
    if (!end.atLineEnd && (end.row != cursor_.row || end.column != cursor_.column)) {
      erase += moveBack(cursor_, end);
      cursor_ = end;
    }
    echo(erase);
    return;
  }
  // The cell begins at the last character that takes columns.
  for (size_t i = placed.size() - 1; i-- > 0;) {
    if (placed[i].cells == 0) continue;
    const Placed& cell = placed[i];
    std::string redraw = rightAfter(cursor_, cell) ? std::string(static_cast<size_t>(cell.cells), '\b')
                                                   : moveBack(cursor_, cell.start) + "\033[K";
    cursor_ = cell.start;
    redraw += shownText(std::string_view(current_).substr(cell.at), cursor_, width);
    echo(redraw);
    return;
  }
}

std::string AnswerLineEditor::drawnAgain() {
  const int width = screenWidth(view_);
  std::string drawn;
  for (const std::string& line : lines_) {
    Cursor start;
    drawn += shownText(line, start, width) + "\n";
  }
  cursor_ = Cursor{};
  return drawn + shownText(current_, cursor_, width);
}

bool AnswerLineEditor::takeCode(int code, bool pasted) {
  if (!begun_.empty()) {
    const auto byte = static_cast<unsigned char>(code);
    if (code >= 0 && code <= 0xFF && continuesCharacter(begun_, byte)) {
      begun_ += static_cast<char>(byte);
      if (begun_.size() == characterLength(static_cast<unsigned char>(begun_[0]))) {
        add(begun_);
        begun_.clear();
      }
      return false;
    }
    // The character was cut short: its bytes are dropped, this code counts
    // on its own.
    begun_.clear();
  }

  if (code == kEnter) {
    // In a paste an empty line only ends the line before it.
    if (current_.empty()) return !pasted;
    lines_.push_back(std::move(current_));
    current_.clear();
    cursor_ = Cursor{};
    echo("\n");
  } else if (!pasted && erasesLetter(code)) {
    eraseLast();
  } else if ((code >= 32 && code <= 126) || code == kTab) {
    add(std::string(1, static_cast<char>(code)));
  } else if (code >= 0 && code <= 0xFF && characterLength(static_cast<unsigned char>(code)) > 0) {
    begun_ = static_cast<char>(code);
  }
  return false;
}

void AnswerLineEditor::takePaste(const KeySequence& keys) {
  begun_.clear();
  for (size_t i = 1; i < keys.size(); ++i) takeCode(keys[i], true);
  begun_.clear();
}

bool AnswerLineEditor::take(const KeySequence& keys) {
  if (keys.empty()) return false;
  if (keys.front() == kPasteKey) {
    takePaste(keys);
    return false;
  }
  if (keys.front() == kEscape) {
    begun_.clear();
    return false;
  }
  for (int code : keys) {
    if (code == kEscape) {
      begun_.clear();
      break;
    }
    if (takeCode(code, false)) return true;
  }
  return false;
}

bool readAnswerLines(std::vector<std::string>& lines, const KeySource& source, const TerminalView& view,
                     const std::string& page) {
  AnswerLineEditor editor(view);
  while (true) {
    const KeySequence keys = nextConsoleKey(source);
    if (keys.empty()) return false;
    const KeyKind kind = kindOf(keys);
    // Taken up after Ctrl+Z, or at a new size: the page is drawn again, and
    // the answer at the width it has now, where the cursor can be moved;
    // elsewhere nothing was drawn to the width.
    if (kind == KeyKind::kScreenLost || (kind == KeyKind::kScreenResized && view.echoControls)) {
      writeEcho(view, "\033[2J\033[H" + textForTerminal(page) + editor.drawnAgain());
      continue;
    }
    if (editor.take(keys)) break;
  }
  lines = std::move(editor.lines());
  return true;
}

}  // namespace qm
