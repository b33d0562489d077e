/*
 * Builds the process's TerminalView from three facts: whether standard input and output are
 * terminals, whether they are the same one, and what TERM is. It also writes pages and echo under
 * such a view. forPages strips control sequences where standard output takes none, then converts
 * the text to the terminal's set. writeEcho sends text already in that set to the echo's place at
 * once.
 */
#include "util/terminal_view.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "util/key_input.h"
#include "util/terminal_charset.h"
#include "util/terminal_type.h"

namespace qm {

namespace {

// Two descriptors are one terminal when their device numbers match; a failed fstat counts as
// different.
bool sameTerminal(int a, int b) {
  struct stat first {}, second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

ScreenSize sizeOf(int fd) {
  struct winsize size {};
  if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace

TerminalView processTerminalView() {
  const bool keysTerminal = ::isatty(STDIN_FILENO) == 1;
  const bool outTerminal = ::isatty(STDOUT_FILENO) == 1;
  const bool same = keysTerminal && outTerminal && sameTerminal(STDIN_FILENO, STDOUT_FILENO);
  const bool controls = environmentTerminalTakesScreenControls();
  TerminalView view;
  view.pageControls = outTerminal && controls;
  // The echo gets a descriptor of its own only when standard input is a terminal other than
  // standard output; -1 sends it to standard output.
  view.echoOut = keysTerminal && !same ? keysTerminalOutput() : -1;
  view.echoControls = controls && (view.echoOut >= 0 || outTerminal);
  view.paged = same;
  // The size comes from the keys' terminal first, else from standard output; with neither, -1
  // makes sizeOf answer zeros.
  const int measured = keysTerminal ? STDIN_FILENO : outTerminal ? STDOUT_FILENO : -1;
  view.size = [measured] { return sizeOf(measured); };
  return view;
}

std::string withoutControlSequences(std::string_view text) {
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    // Only ESC followed by '[' starts a sequence. It runs to the first byte from 0x40 to 0x7E,
    // which is dropped too; a sequence cut short drops everything to the end.
    if (text[at] != '\033' || at + 1 >= text.size() || text[at + 1] != '[') {
      plain += text[at];
      continue;
    }
    at += 2;
    while (at < text.size() && (text[at] < 0x40 || text[at] > 0x7E)) ++at;
  }
  return plain;
}

std::string forPages(const TerminalView& view, std::string_view text) {
  return textForTerminal(view.pageControls ? std::string(text) : withoutControlSequences(text));
}

void writeEcho(const TerminalView& view, std::string_view text) {
  const std::string written = view.echoControls ? std::string(text) : withoutControlSequences(text);
  if (view.echoOut < 0) {
    std::fwrite(written.data(), 1, written.size(), stdout);
    std::fflush(stdout);
    return;
  }
  std::string_view left = written;
  while (!left.empty()) {
    const ssize_t n = ::write(view.echoOut, left.data(), left.size());
    // A write interrupted by a signal is retried; any other failure, or a zero-byte write, gives
    // up and leaves the rest unwritten.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    left.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace qm
