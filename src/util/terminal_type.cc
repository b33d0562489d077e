#include "util/terminal_type.h"

#include <cstdlib>
#include <mutex>

// terminfo's names (lines, columns, ...) are macros: nothing follows them here.
#include <curses.h>
#include <term.h>

namespace qm {

bool terminalTypeTakesScreenControls(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  // terminfo keeps the entry it loaded in one place of its own.
  static std::mutex entryInUse;
  std::lock_guard<std::mutex> lock(entryInUse);
  int found = 0;
  if (setupterm(term, -1, &found) != OK || found != 1) return false;
  const char* clear = tigetstr("clear");
  const bool canClear = clear != nullptr && clear != reinterpret_cast<char*>(-1) && *clear != '\0';
  del_curterm(cur_term);
  return canClear;
}

bool environmentTerminalTakesScreenControls() { return terminalTypeTakesScreenControls(std::getenv("TERM")); }

}  // namespace qm
