#include "session/answer_line_editor.h"

#include <cstdio>

#include "session/console_keys.h"

namespace qm {

namespace {
constexpr int kEnter = 10;
constexpr int kEscape = 27;

void echo(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}
}  // namespace

bool AnswerLineEditor::takeCode(int code) {
  if (code == kEnter) {
    if (current_.empty()) return true;
    lines_.push_back(std::move(current_));
    current_.clear();
    echo("\n");
  } else if (code == eraseKeySequence().front()) {
    if (!current_.empty()) current_.pop_back();
    echo("\b \b");
  } else if (code >= 32 && code <= 126) {
    current_ += static_cast<char>(code);
    const char typed[2] = {static_cast<char>(code), '\0'};
    echo(typed);
  }
  return false;
}

bool AnswerLineEditor::take(const KeySequence& keys) {
  if (keys.empty() || keys.front() == kEscape) return false;
  for (int code : keys) {
    if (code == kEscape) break;
    if (takeCode(code)) return true;
  }
  return false;
}

bool readAnswerLines(std::vector<std::string>& lines) {
  AnswerLineEditor editor;
  while (true) {
    const KeySequence keys = nextConsoleKey();
    if (keys.empty()) return false;
    if (editor.take(keys)) break;
  }
  lines = std::move(editor.lines());
  return true;
}

}  // namespace qm
