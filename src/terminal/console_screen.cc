/*
 * ConsoleScreen writes a page to standard output while following where the cursor lands, so it can
 * stop for a key before a row the student has not seen scrolls off. print walks the text one step
 * at a time through stepAt and keeps column_, atLineEnd_ and rows_ up to date. It holds back line
 * ends at the last row, and calls stopForMore when a letter would need another row. shown_ gathers
 * what was written since topOfPage, so redraw can paint it again. topOfPage, stopForMore and
 * shownToo restart the cursor count, while printWhole and settle write out held line ends.
 */
#include "terminal/console_screen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "terminal/terminal_texts.h"
#include "util/terminal_charset.h"
#include "util/text_columns.h"
#include "util/utf8.h"

namespace qm {

namespace {

// One step of a text as the terminal takes it.
struct TextStep {
  enum class Kind { kLineEnd, kCarriageReturn, kBackspace, kTab, kCursorUp, kZeroWidth, kLetter };
  Kind kind = Kind::kZeroWidth;
  size_t length = 1;
  int cells = 0;  // a letter's columns; the rows of a cursor move up
};

// Returns the kind of the step at byte `at` and its length in bytes, so print can copy it through
// unchanged.
TextStep stepAt(const std::string& text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  switch (byte) {
    case '\n': return {TextStep::Kind::kLineEnd};
    case '\r': return {TextStep::Kind::kCarriageReturn};
    case '\b': return {TextStep::Kind::kBackspace};
    case '\t': return {TextStep::Kind::kTab};
    default: break;
  }
  if (byte == 27 && at + 1 < text.size() && text[at + 1] == '[') {
    // A control sequence: parameters, then its final byte.
    size_t end = at + 2;
    int count = 0;
    // The sequence runs to the first byte in 0x40..0x7E, or to the end of the text if it never
    // ends. Its digits build a count capped at 1000, so "\033[3A" is kCursorUp with length 4 and
    // cells 3, and a bare "\033[A" moves up 1.
    while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) {
      if (text[end] >= '0' && text[end] <= '9') count = std::min(count * 10 + (text[end] - '0'), 1000);
      ++end;
    }
    const bool up = end < text.size() && text[end] == 'A';
    const size_t length = std::min(end + 1, text.size()) - at;
    return up ? TextStep{TextStep::Kind::kCursorUp, length, std::max(count, 1)} : TextStep{TextStep::Kind::kZeroWidth, length};
  }
  // Other control bytes and DEL take no column, with the default length of 1.
  if (byte < 0x20 || byte == 0x7F) return {};
  const size_t length = utf8CharLength(text, at);
  const std::string_view letter(text.data() + at, length);
  size_t decoded = 0;
  // A letter the terminal's set lacks shows as one "?".
  const int cells = letter != "?" && textForTerminal(letter) == "?" ? 1 : columnsOf(decodeUtf8(letter, decoded));
  // A letter of zero columns, such as a combining mark, becomes kZeroWidth.
  return {cells > 0 ? TextStep::Kind::kLetter : TextStep::Kind::kZeroWidth, length, cells};
}

}  // namespace

ConsoleScreen::ConsoleScreen(TerminalView view, PageGuard guard, KeySource keys, std::string shown)
    : view_(std::move(view)), guard_(std::move(guard)), keys_(std::move(keys)), shown_(std::move(shown)) {}

void ConsoleScreen::write(const std::string& text) {
  const std::string written = forPages(view_, text);
  std::fwrite(written.data(), 1, written.size(), stdout);
}

void ConsoleScreen::topOfPage() {
  // Held back only where the next page would have come after them.
  const std::string held(static_cast<size_t>(heldLineEnds_), '\n');
  write(held);
  heldLineEnds_ = 0;
  column_ = 0;
  atLineEnd_ = false;
  rows_ = 0;
  shown_.clear();
}

void ConsoleScreen::clear() {
  topOfPage();
  write("\033[2J\033[H\033[3J");
  std::fflush(stdout);
}

void ConsoleScreen::begin(const std::string& text) {
  topOfPage();
  write("\033[2J\033[H");
  print(text);
}

void ConsoleScreen::redraw(const std::string& after) {
  writeEcho(view_, "\033[2J\033[H" + textForTerminal(shown_) + after);
}

KeySequence ConsoleScreen::nextKey() {
  guard_.pageShown();
  return nextPageKey(keys_, [this] { redraw(); }, guard_);
}

void ConsoleScreen::printWhole(const std::string& text) {
  const std::string out = std::string(static_cast<size_t>(heldLineEnds_), '\n') + text;
  heldLineEnds_ = 0;
  write(out);
  shown_ += out;
}

bool ConsoleScreen::stopForMore(bool onNextRow) {
  // On one row, however narrow the terminal.
  const int columns = view_.sizeNow().columns;
  // The line is cut to columns − 1 bytes and at least 1, so it never wraps: a 12-column terminal
  // gets 11 bytes.
  const std::string line(kMoreLine.substr(0, static_cast<size_t>(std::max(1, columns - 1))));
  write((onNextRow ? "\n" : "") + line);
  guard_.pageShown();
  const KeySequence key = nextPageKey(keys_, [this, &line] { redraw("\n" + textForTerminal(line)); }, guard_);
  // With page controls the row is erased. Without them, spaces overwrite the line.
  write(view_.pageControls ? "\r\033[K" : "\r" + std::string(line.size(), ' ') + "\r");
  column_ = 0;
  atLineEnd_ = false;
  rows_ = 0;
  // An empty key means input ended, and later prints are then written whole.
  inputEnded_ = key.empty();
  return !inputEnded_;
}

void ConsoleScreen::print(const std::string& text) {
  const ScreenSize size = view_.sizeNow();
  // Not paged, input ended, or a screen too small to hold a row plus the more line: nothing can
  // stop.
  if (!view_.paged || inputEnded_ || size.rows < 2 || size.columns < 1) return printWhole(text);
  // The bottom row is kept for the more line, so a 40x6 screen gives five rows of text.
  const int lastRow = size.rows - 1;
  const int width = size.columns;
  std::string out;
  const auto flush = [&] {
    write(out);
    shown_ += out;
    out.clear();
  };
  for (size_t at = 0; at < text.size();) {
    const TextStep step = stepAt(text, at);
    switch (step.kind) {
      case TextStep::Kind::kLineEnd:
        if (rows_ >= lastRow) {
          // It would push the top row off: held until the page goes on.
          ++heldLineEnds_;
          at += step.length;
          continue;
        }
        ++rows_;
        column_ = 0;
        atLineEnd_ = false;
        break;
      case TextStep::Kind::kLetter: {
        // A letter wraps when the cursor waits at the last column or the letter does not fit. At
        // column 39 of 40, a 2-cell letter wraps.
        const bool wraps = atLineEnd_ || column_ + step.cells > width;
        if (heldLineEnds_ > 0 || rows_ + (wraps ? 1 : 0) >= lastRow) {
          flush();
          // A wrap leaves the cursor a row above the last, so the more line moves down first.
          // After held line ends the cursor already sits on the last row.
          if (!stopForMore(heldLineEnds_ == 0 && wraps)) return printWhole(text.substr(at));
          // The held line ends open the fresh screenful and count as its rows.
          out.assign(static_cast<size_t>(heldLineEnds_), '\n');
          rows_ = heldLineEnds_;
          heldLineEnds_ = 0;
          continue;  // the letter again, on the fresh screenful
        }
        if (wraps) {
          ++rows_;
          column_ = 0;
        }
        column_ += step.cells;
        atLineEnd_ = column_ >= width;
        column_ = std::min(column_, width);
        break;
      }
      case TextStep::Kind::kCarriageReturn:
        column_ = 0;
        atLineEnd_ = false;
        break;
      case TextStep::Kind::kBackspace:
        if (!atLineEnd_ && column_ > 0) --column_;
        // With a wrap pending, the terminal's cursor is on the last column.
        if (atLineEnd_) column_ = width - 1;
        atLineEnd_ = false;
        break;
      case TextStep::Kind::kTab:
        column_ = std::min((column_ / kTabStop + 1) * kTabStop, width - 1);
        atLineEnd_ = false;
        break;
      case TextStep::Kind::kCursorUp:
        // Moving up frees rows, never going below zero.
        rows_ = std::max(0, rows_ - step.cells);
        break;
      case TextStep::Kind::kZeroWidth:
        break;
    }
    out.append(text, at, step.length);
    at += step.length;
  }
  flush();
}

void ConsoleScreen::settle() {
  if (heldLineEnds_ == 0) return;
  // Writing the held line ends could push an unseen row off, so a paged screen asks for a key
  // first.
  if (view_.paged && !inputEnded_) stopForMore(false);
  const std::string held(static_cast<size_t>(heldLineEnds_), '\n');
  heldLineEnds_ = 0;
  write(held);
  shown_ += held;
  rows_ = 0;
}

// Echoed text counts as seen, so a whole screenful may follow it.
void ConsoleScreen::shownToo(const std::string& text) {
  shown_ += text;
  column_ = 0;
  atLineEnd_ = false;
  rows_ = 0;
}

}  // namespace qm
