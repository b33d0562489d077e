#include "terminal/console_keys.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace qm {

int digitKeyValue(int code) { return code >= '0' && code <= '9' ? code - '0' : 0; }

bool erasesLetter(int code) {
  constexpr int kCtrlH = 8;
  return code == kEraseKey || code == kCtrlH || code == terminalEraseKey();
}

KeySequence terminalKey() { return readKeySequence(true); }

KeySequence nextConsoleKey(const KeySource& keys) {
  // Whatever was printed must be on the screen before the program waits.
  std::fflush(stdout);
  return keys();
}

PageGuard::PageGuard(std::chrono::milliseconds span, Clock clock) : span_(span), clock_(std::move(clock)) {}

void PageGuard::pageShown() {
  if (span_.count() > 0) shownAt_ = clock_();
}

bool PageGuard::takesKeyNow() const { return span_.count() <= 0 || clock_() - shownAt_ >= span_; }

std::chrono::milliseconds pageGuardSpan(bool examMode) {
  constexpr std::chrono::milliseconds kExamGuard{500};
  if (!examMode) return std::chrono::milliseconds{0};
  const char* set = std::getenv("QUIZMILL_PAGE_GUARD_MS");
  if (set == nullptr || *set == '\0') return kExamGuard;
  char* end = nullptr;
  const long ms = std::strtol(set, &end, 10);
  return *end == '\0' && ms >= 0 && ms <= 60000 ? std::chrono::milliseconds{ms} : kExamGuard;
}

KeySequence nextPageKey(const KeySource& keys, const std::function<void()>& drawAgain, const PageGuard& guard) {
  // Ctrl+S and Ctrl+Q, pressed by habit to save or to go on: the terminal's
  // flow control, off while keys are read, used to take them.
  constexpr int kCtrlQ = 0x11;
  constexpr int kCtrlS = 0x13;
  while (true) {
    KeySequence key = nextConsoleKey(keys);
    switch (kindOf(key)) {
      case KeyKind::kPress:
        if (key.size() == 1 && (key[0] == kCtrlS || key[0] == kCtrlQ)) break;
        // The end of input ends the wait whatever the guard says.
        if (key.empty() || guard.takesKeyNow()) return key;
        break;
      case KeyKind::kScreenLost:
        drawAgain();
        break;
      case KeyKind::kPaste:
      case KeyKind::kMouse:
      case KeyKind::kFocus:
      case KeyKind::kScreenResized:
        break;
    }
  }
}

}  // namespace qm
