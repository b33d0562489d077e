#include "terminal/answer_line_editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "terminal/console_keys.h"
#include "util/terminal_charset.h"

namespace qm {
namespace {

using Lines = std::vector<std::string>;

// The bytes of `text` as key codes (0 to 255).
KeySequence codes(const std::string& text) {
  KeySequence keys;
  for (char c : text) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

class AnswerLineEditorTest : public ::testing::Test {
 protected:
  // The echo in the locale's set, whatever keys an earlier test decoded.
  void SetUp() override { forgetTheKeysSet(); }

  // Feeds the sequences until the answer is complete; the lines and the echo.
  std::pair<Lines, std::string> edit(const std::vector<KeySequence>& keys) {
    AnswerLineEditor editor;
    testing::internal::CaptureStdout();
    for (const KeySequence& k : keys)
      if (editor.take(k)) break;
    return {editor.lines(), testing::internal::GetCapturedStdout()};
  }

  // What the keys of each case make: the lines of the answer and the echo.
  struct EditCase {
    const char* name;
    std::vector<KeySequence> keys;
    Lines lines;
    std::string echo;
  };
  void expectEdits(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
      const auto [lines, echoed] = edit(c.keys);
      EXPECT_EQ(lines, c.lines) << c.name;
      EXPECT_EQ(echoed, c.echo) << c.name;
    }
  }
};

TEST_F(AnswerLineEditorTest, KeysOneByOne) {
  expectEdits({
      {"two lines", {{'l'}, {'s'}, {10}, {'p'}, {10}, {10}}, {"ls", "p"}, "ls\np\n"},
      {"enter first ends with no lines", {{10}, {'x'}}, {}, ""},
      // Nothing is erased where nothing was typed (rxvt-unicode would move
      // its cursor up a row).
      {"backspace on an empty line", {{127}, {'a'}, {127}, {127}, {'b'}, {10}, {10}}, {"b"}, "a\b \bb\n"},
      {"ctrl+h erases as backspace does", {{'a'}, {'x'}, {8}, {'b'}, {10}, {10}}, {"ab"}, "ax\b \bb\n"},
      {"line of blanks counts", {{' '}, {' '}, {10}, {10}}, {"  "}, "  \n"},
      {"carriage return and controls are ignored", {{13}, {'a'}, {200}, {10}, {10}}, {"a"}, "a\n"},
      {"a tab is typed, as blanks to the next tab stop", {{'a'}, {9}, {'b'}, {9}, {127}, {10}, {10}}, {"a\tb"},
       "a       b       \b\b\b\b\b\b\b       \b\b\b\b\b\b\b\n"},
      {"mouse reports and a lost screen do nothing", {{27, 91, 77, 32, 33, 33}, {kScreenLostKey}, {'a'}, {10}, {10}},
       {"a"}, "a\n"},
      {"escape sequences are passed over", {{27, 91, 65}, {'a'}, {27}, {10}, {10}}, {"a"}, "a\n"},
  });
}

TEST_F(AnswerLineEditorTest, SequencesOfSeveralCodesAreTakenCodeByCode) {
  struct Case {
    const char* name;
    std::vector<KeySequence> keys;
    Lines lines;
  };
  const Case cases[] = {
      {"a pasted answer", {codes("ls -l\ncd /tmp\n\n")}, {"ls -l", "cd /tmp"}},
      {"fast typing", {codes("pw"), codes("d"), {10}, {10}}, {"pwd"}},
      {"escape inside ends the sequence", {codes("ab\x1b[A"), {10}, {10}}, {"ab"}},
      {"backspace inside", {codes("abx\x7f"), codes("\n\n")}, {"ab"}},
      {"codes after the end are dropped", {codes("a\n\nzzz")}, {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(edit(c.keys).first, c.lines) << c.name;
}

// Each character's bytes as one key sequence, as a UTF-8 terminal sends them.
std::vector<KeySequence> keysOf(const std::string& text) {
  std::vector<KeySequence> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      keys.back().push_back(static_cast<unsigned char>(text[i]));
    else
      keys.push_back({static_cast<unsigned char>(text[i])});
  }
  return keys;
}

std::vector<KeySequence> joined(std::vector<std::vector<KeySequence>> parts) {
  std::vector<KeySequence> keys;
  for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// A paste is text: its line ends begin lines and never hand the answer in,
// an empty line in it is left out, and nothing in it erases.
TEST_F(AnswerLineEditorTest, APasteStaysInItsAnswer) {
  KeySequence paste = {kPasteKey};
  for (int code : codes("ls -la\n\ncd /tmp\n\n")) paste.push_back(code);
  expectEdits({
      {"blank lines", {paste, {10}}, {"ls -la", "cd /tmp"}, "ls -la\ncd /tmp\n"},
      {"inside a line", {{'x'}, {kPasteKey, 'y', 10, 'z'}, {10}, {10}}, {"xy", "z"}, "xy\nz\n"},
      {"erase keys are text", {{'a'}, {kPasteKey, 127, 8, '#', 9}, {127}, {10}, {10}}, {"a#"},
       "a#      \b\b\b\b\b\b      \b\b\b\b\b\b\n"},
  });
}

TEST_F(AnswerLineEditorTest, Utf8CharactersAreTakenWhole) {
  expectEdits({
      {"typed key by key", keysOf("configuração\n\n"), {"configuração"}, "configuração\n"},
      {"three lines", keysOf("ação\nÑandú\n😀\n\n"), {"ação", "Ñandú", "😀"}, "ação\nÑandú\n😀\n"},
      {"backspace after ç", keysOf("aç\x7fo\n\n"), {"ao"}, "aç\b \bo\n"},
      {"backspace after a wide four-byte character", keysOf("x😀\x7f\x7f\x7fy\n\n"), {"y"},
       "x😀\b\b  \b\b\b \by\n"},
      {"backspace after wide and narrow characters", keysOf("日本é\x7f\x7f\n\n"), {"日"},
       "日本é\b \b\b\b  \b\b\n"},
      {"a paste", {codes("configuração\nação\nÑandú\n\n")}, {"configuração", "ação", "Ñandú"},
       "configuração\nação\nÑandú\n"},
      {"a character spread over sequences", {codes("a\xc3"), codes("\xa7\xe1\xba"), codes("\xbd\n\n")}, {"açẽ"},
       "açẽ\n"},
  });
}

// What one Backspace echoes after the typed text: a character's columns are
// wiped, and a zero-width character, which the terminal drew into the cell of
// the character before it, has that cell written again without it.
TEST_F(AnswerLineEditorTest, BackspaceTakesBackTheColumnsTheCharacterTook) {
  struct Case {
    const char* name;
    std::string typed;
    std::string kept;
    std::string erased;
  };
  const Case cases[] = {
      {"a plain letter", "ea", "e", "\b \b"},
      {"an accented letter", "eç", "e", "\b \b"},
      {"a wide CJK character", "e日", "e", "\b\b  \b\b"},
      {"an emoji", "e😀", "e", "\b\b  \b\b"},
      {"a combining acute accent", "e\u0301", "e", "\be"},
      {"a zero-width space", "e\u200b", "e", "\be"},
      {"a combining accent on a wide character", "x日\u0301", "x日", "\b\b日"},
      {"the second of two combining marks", "e\u0301\u0323", "e\u0301", "\be\u0301"},
      {"a zero-width space after a combining accent", "e\u0301\u200b", "e\u0301", "\be\u0301"},
      {"a combining accent with nothing before it", "\u0301", "", ""},
  };
  for (const Case& c : cases) {
    std::vector<KeySequence> keys = keysOf(c.typed);
    keys.push_back({127});
    keys.push_back({'!'});
    keys.push_back({10});
    keys.push_back({10});
    const auto [lines, echoed] = edit(keys);
    EXPECT_EQ(lines, Lines{c.kept + "!"}) << c.name;
    EXPECT_EQ(echoed, c.typed + c.erased + "!\n") << c.name;
  }
}

TEST_F(AnswerLineEditorTest, BytesThatFormNoCharacterAreDropped) {
  struct Case {
    const char* name;
    std::vector<KeySequence> keys;
    Lines lines;
  };
  const std::vector<KeySequence> end = {{10}, {10}};
  const Case cases[] = {
      {"stray continuation bytes", joined({{codes("a\xa7\x80" "b")}, end}), {"ab"}},
      {"a lead byte before ASCII", joined({{codes("a\xc3x")}, end}), {"ax"}},
      {"a lead byte before Enter", {codes("a\xc3\n\n")}, {"a"}},
      {"cut short by an escape sequence", joined({{codes("a\xc3"), {27, 91, 65}, codes("\xa7" "b")}, end}), {"ab"}},
      {"cut short by an escape inside", joined({{codes("a\xc3\x1b\xa7"), codes("b")}, end}), {"ab"}},
      {"cut short by Backspace", joined({{codes("ab\xe1\xba\x7f")}, end}), {"a"}},
      {"bytes that never lead", joined({{codes("a\xc0\xaf\xc1\xbf\xf5\x80\xff\xfe" "b")}, end}), {"ab"}},
      {"overlong three bytes", joined({{codes("a\xe0\x80\xaf" "b")}, end}), {"ab"}},
      {"a surrogate", joined({{codes("a\xed\xa0\x80" "b")}, end}), {"ab"}},
      {"past U+10FFFF", joined({{codes("a\xf4\x90\x80\x80" "b")}, end}), {"ab"}},
      {"a C1 control", joined({{codes("a\xc2\x9b" "b\xc2\xa0")}, end}), {"ab\xc2\xa0"}},
      {"only invalid bytes", joined({{codes("\xc3"), codes("\xff")}, end}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(edit(c.keys).first, c.lines) << c.name;
}

TEST_F(AnswerLineEditorTest, EndOfInputInsideAnAnswer) {
  std::deque<KeySequence> script = {{'a'}, {10}, {}};
  const KeySource keys = [&script] {
    KeySequence next = script.empty() ? KeySequence{} : script.front();
    if (!script.empty()) script.pop_front();
    return next;
  };
  Lines lines;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(readAnswerLines(lines, keys));
  testing::internal::GetCapturedStdout();

  script = {codes("x\n"), {10}};
  testing::internal::CaptureStdout();
  EXPECT_TRUE(readAnswerLines(lines, keys));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines, Lines{"x"});
}


// When the terminal changes its size the page is drawn again, with the
// answer at the new width, where the cursor can be moved; elsewhere there is
// nothing to draw again.
TEST_F(AnswerLineEditorTest, ANewSizeDrawsTheAnswerAgain) {
  std::deque<KeySequence> script;
  int columns = 4;
  // The terminal is 4 columns wide until it says it has 10.
  const KeySource keys = [&script, &columns] {
    KeySequence next = script.empty() ? KeySequence{} : script.front();
    if (!script.empty()) script.pop_front();
    if (next == KeySequence{kScreenResizedKey}) columns = 10;
    return next;
  };
  TerminalView view;
  view.echoControls = true;
  view.size = [&columns] { return ScreenSize{columns, 24}; };
  struct Case {
    bool controls;
    std::string echoed;
  };
  // At 4 columns "abcdef" takes two rows; at 10, one.
  const Case cases[] = {{true, "abcdef\033[2J\033[HWhere?\n\nl1\nabcdef\b \bX\n"}, {false, "abcdef\b \bX\n"}};
  for (const Case& c : cases) {
    view.echoControls = c.controls;
    columns = 4;
    script = {{'l', '1', 10}, codes("abcdef")};
    script.push_back({kScreenResizedKey});
    script.push_back({127});
    script.push_back({'X'});
    script.push_back({10});
    script.push_back({10});
    Lines lines;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(readAnswerLines(lines, keys, view, "Where?\n\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(3), c.echoed) << c.controls;
    EXPECT_EQ(lines, (Lines{"l1", "abcdeX"}));
  }
}

}  // namespace
}  // namespace qm
