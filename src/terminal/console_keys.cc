#include "terminal/console_keys.h"

#include <cstdio>

namespace qm {

namespace {

std::unordered_map<int, int>& digitTable() {
  static std::unordered_map<int, int> table;
  return table;
}

KeySequence& eraseSequence() {
  static KeySequence sequence;
  return sequence;
}

std::function<KeySequence()>& keySourceOverride() {
  static std::function<KeySequence()> source;
  return source;
}

}  // namespace

const std::unordered_map<int, int>& digitKeyValues() { return digitTable(); }

int digitKeyValue(int code) {
  auto it = digitTable().find(code);
  return it == digitTable().end() ? 0 : it->second;
}

void initDigitKeyValues() {
  auto& table = digitTable();
  table.clear();
  for (int digit = 0; digit <= 9; ++digit) table['0' + digit] = digit;
}

const KeySequence& eraseKeySequence() { return eraseSequence(); }

void initEraseKeySequence() { eraseSequence() = {127}; }

bool erasesLetter(int code) {
  constexpr int kCtrlH = 8;
  return code == eraseSequence().front() || code == kCtrlH || code == terminalEraseKey();
}

KeySequence nextConsoleKey() {
  // Whatever was printed must be on the screen before the program waits.
  std::fflush(stdout);
  if (keySourceOverride()) return keySourceOverride()();
  return readKeySequence(true);
}

KeySequence nextPageKey(const std::function<void()>& drawAgain) {
  while (true) {
    KeySequence key = nextConsoleKey();
    switch (kindOf(key)) {
      case KeyKind::kPress:
        return key;
      case KeyKind::kScreenLost:
        drawAgain();
        break;
      case KeyKind::kPaste:
      case KeyKind::kMouse:
        break;
    }
  }
}

void setConsoleKeySourceForTests(std::function<KeySequence()> source) { keySourceOverride() = std::move(source); }

}  // namespace qm
