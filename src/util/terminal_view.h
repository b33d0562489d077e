// What a terminal run knows of the terminal it shows its pages on and takes
// its keys from: whether standard output reaches a terminal that takes
// screen-control codes, where the echo of typed keys goes, whether a page
// taller than the screen is shown a screenful at a time, and the size.
//
// The keys' terminal (standard input's) rules: its size, its modes and the
// echo of what is typed there are its own, whatever standard output is (a
// pipe to `tee`, a file). Clearing, colour and cursor moves reach standard
// output only when it is a terminal whose type takes them (terminal_type.h);
// a pipe, a file or TERM=dumb get the pages as plain text. The run's pages
// are a screenful at a time only where they are read on the terminal the
// keys are typed at.
//
// A view is a value: the run takes the process's (processTerminalView), a
// test one of its own. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm {

struct ScreenSize {
  int columns = 0;
  int rows = 0;
};

struct TerminalView {
  /// Standard output reaches a terminal that takes screen-control codes.
  bool pageControls = false;
  /// Where the echo of typed keys goes: -1 for standard output, else the
  /// keys' terminal, open for writing (standard output goes elsewhere).
  int echoOut = -1;
  /// The echo's place takes screen-control codes (cursor moves, clearing).
  bool echoControls = false;
  /// The pages are read where the keys are typed: a page taller than the
  /// screen waits for a key a screenful at a time.
  bool paged = false;
  /// The size of the keys' terminal (else of standard output's), read anew
  /// on each call; 0 where unknown. Empty: unknown.
  std::function<ScreenSize()> size;

  ScreenSize sizeNow() const { return size ? size() : ScreenSize{}; }
};

/// The view of this process: its standard input and output, and TERM.
TerminalView processTerminalView();

/// `text` without its control sequences (ESC [, the parameters, the final
/// byte); other bytes as they are.
std::string withoutControlSequences(std::string_view text);

/// `text` (UTF-8) as standard output takes it under `view`: in the
/// terminal's set (terminal_charset.h), without control sequences where it
/// takes none.
std::string forPages(const TerminalView& view, std::string_view text);

/// Writes `text`, already in the terminal's set, where the view's echo goes,
/// at once; without control sequences where that place takes none.
void writeEcho(const TerminalView& view, std::string_view text);

}  // namespace qm
