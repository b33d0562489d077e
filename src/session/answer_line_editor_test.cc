/*
 * Drives the answer line editor with scripted key sequences and compares the finished lines and
 * the captured echo. One test feeds each key alone, and one feeds several codes per sequence to
 * show they are taken code by code. A third replaces the console key source with a script, so that
 * readAnswerLines ends early on an empty sequence and then works again on a fresh script. TearDown
 * puts the key source back after every test.
 */
#include "session/answer_line_editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "session/console_keys.h"

namespace qm {
namespace {

using Lines = std::vector<std::string>;

// One sequence holding each byte of `text` as a code, as a paste or fast typing arrives.
KeySequence codes(const std::string& text) { return KeySequence(text.begin(), text.end()); }

class AnswerLineEditorTest : public ::testing::Test {
 protected:
  // The scripted source's lambda holds a reference to a local deque; clearing the source keeps
  // later tests from calling it after that deque is gone.
  void TearDown() override { setConsoleKeySourceForTests(nullptr); }

  // Feeds the sequences until the answer is complete; the lines and the echo.
  std::pair<Lines, std::string> edit(const std::vector<KeySequence>& keys) {
    AnswerLineEditor editor;
    testing::internal::CaptureStdout();
    for (const KeySequence& k : keys)
      if (editor.take(k)) break;
    return {editor.lines(), testing::internal::GetCapturedStdout()};
  }
};

TEST_F(AnswerLineEditorTest, KeysOneByOne) {
  struct Case {
    const char* name;
    std::vector<KeySequence> keys;
    Lines lines;
    std::string echo;
  };
  const Case cases[] = {
      {"two lines", {{'l'}, {'s'}, {10}, {'p'}, {10}, {10}}, {"ls", "p"}, "ls\np\n"},
      {"enter first ends with no lines", {{10}, {'x'}}, {}, ""},
      {"backspace on an empty line", {{127}, {'a'}, {127}, {127}, {'b'}, {10}, {10}}, {"b"}, "\b \ba\b \b\b \bb\n"},
      {"line of blanks counts", {{' '}, {' '}, {10}, {10}}, {"  "}, "  \n"},
      {"carriage return and controls are ignored", {{13}, {9}, {'a'}, {200}, {10}, {10}}, {"a"}, "a\n"},
      {"escape sequences are passed over", {{27, 91, 65}, {'a'}, {27}, {10}, {10}}, {"a"}, "a\n"},
  };
  for (const Case& c : cases) {
    const auto [lines, echoed] = edit(c.keys);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(echoed, c.echo) << c.name;
  }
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

TEST_F(AnswerLineEditorTest, EndOfInputInsideAnAnswer) {
  // The empty sequence means input ended, so readAnswerLines returns false before the second Enter
  // that would end the answer.
  std::deque<KeySequence> script = {{'a'}, {10}, {}};
  setConsoleKeySourceForTests([&script] {
    KeySequence next = script.empty() ? KeySequence{} : script.front();
    if (!script.empty()) script.pop_front();
    return next;
  });
  Lines lines;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(readAnswerLines(lines));
  // The echo is discarded; it is captured only to keep it out of the test output.
  testing::internal::GetCapturedStdout();

  // Each readAnswerLines call builds a new editor, so the earlier "a" does not carry over and
  // `lines` ends up holding only "x".
  script = {codes("x\n"), {10}};
  testing::internal::CaptureStdout();
  EXPECT_TRUE(readAnswerLines(lines));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines, Lines{"x"});
}

}  // namespace
}  // namespace qm
