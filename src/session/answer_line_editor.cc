#include "session/answer_line_editor.h"

#include <locale.h>
#include <wchar.h>

#include <cstdio>

#include "gui/utf8.h"
#include "session/console_keys.h"

namespace qm {

namespace {
constexpr int kEnter = 10;
constexpr int kEscape = 27;

void echo(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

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

// Columns a terminal gives the character, by the C library's UTF-8 tables:
// 2 for wide East Asian characters and most emoji, else 1, so that erasing
// the character takes back every column its echo took.
int columnsOf(uint32_t codePoint) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return 1;
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(codePoint));
  uselocale(previous);
  return width == 2 ? 2 : 1;
}

void echoErase(int columns) {
  const std::string back(columns, '\b');
  echo(back + std::string(columns, ' ') + back);
}
}  // namespace

bool AnswerLineEditor::takeCode(int code) {
  if (!begun_.empty()) {
    const auto byte = static_cast<unsigned char>(code);
    if (code >= 0 && code <= 0xFF && continuesCharacter(begun_, byte)) {
      begun_ += static_cast<char>(byte);
      if (begun_.size() == characterLength(static_cast<unsigned char>(begun_[0]))) {
        current_ += begun_;
        echo(begun_);
        begun_.clear();
      }
      return false;
    }
    // The character was cut short: its bytes are dropped, this code counts
    // on its own.
    begun_.clear();
  }

  if (code == kEnter) {
    if (current_.empty()) return true;
    lines_.push_back(std::move(current_));
    current_.clear();
    echo("\n");
  } else if (code == eraseKeySequence().front()) {
    const size_t start = utf8PreviousStart(current_, current_.size());
    size_t at = start;
    const int columns = start < current_.size() ? columnsOf(decodeUtf8(current_, at)) : 1;
    current_.erase(start);
    echoErase(columns);
  } else if (code >= 32 && code <= 126) {
    current_ += static_cast<char>(code);
    echo(std::string(1, static_cast<char>(code)));
  } else if (code >= 0 && code <= 0xFF && characterLength(static_cast<unsigned char>(code)) > 0) {
    begun_ = static_cast<char>(code);
  }
  return false;
}

bool AnswerLineEditor::take(const KeySequence& keys) {
  if (keys.empty()) return false;
  if (keys.front() == kEscape) {
    begun_.clear();
    return false;
  }
  for (int code : keys) {
    if (code == kEscape) {
      begun_.clear();
      break;
    }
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
