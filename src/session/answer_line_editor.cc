#include "session/answer_line_editor.h"

#include <locale.h>
#include <wchar.h>

#include <cstdio>

#include "session/console_keys.h"
#include "util/utf8.h"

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
// 2 for wide East Asian characters and most emoji, 0 for combining marks and
// other zero-width characters (U+200B), else 1, so that erasing the character
// takes back every column its echo took and no more.
int columnsOf(uint32_t codePoint) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return 1;
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(codePoint));
  uselocale(previous);
  return width == 0 || width == 2 ? width : 1;
}

int columnsOfCharacterAt(const std::string& text, size_t at) { return columnsOf(decodeUtf8(text, at)); }

// What Backspace echoes for the last character of `line`, which it removes.
// A character that takes columns has them wiped. A zero-width one sits in the
// cell of the character before it, so that cell is written again without it;
// the cursor ends where it was.
std::string eraseLastCharacter(std::string& line) {
  if (line.empty()) return "\b \b";
  const size_t start = utf8PreviousStart(line, line.size());
  const int columns = columnsOfCharacterAt(line, start);
  line.erase(start);
  if (columns > 0) {
    const std::string back(columns, '\b');
    return back + std::string(columns, ' ') + back;
  }
  // The cell begins at the last character that takes columns.
  for (size_t cell = line.size(); cell > 0;) {
    cell = utf8PreviousStart(line, cell);
    const int cellColumns = columnsOfCharacterAt(line, cell);
    if (cellColumns > 0) return std::string(cellColumns, '\b') + line.substr(cell);
  }
  return "";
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
  } else if (erasesLetter(code)) {
    echo(eraseLastCharacter(current_));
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
