// Keys as real terminals send them, written with their exact bytes into the
// real binary's pseudo-terminal, in one write and in pieces: letters
// of a terminal that is not UTF-8, Enter as CR, LF or CR LF whatever the
// terminal's settings, bracketed pastes, keys that Ctrl+C in an exam must not
// cost, the keys of rxvt-unicode and of the keypad in application mode, the
// 8-bit CSI, mouse reports, Tab, and answers typed as the file writes them.
#include <gtest/gtest.h>
#include <termios.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/terminal_locales.h"
#include "support/xvfb_display.h"  // programOnPath

namespace {

using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

enum class Charset { kUtf8, kPlainC, kLatin1 };

struct Typed {
  Typed(std::string name, std::string exam, std::vector<std::string> args, std::vector<std::string> pieces,
        std::vector<std::string> shown, std::string reported, Charset charset = Charset::kUtf8,
        std::string shell = "")
      : name(std::move(name)), exam(std::move(exam)), args(std::move(args)), pieces(std::move(pieces)),
        shown(std::move(shown)), reported(std::move(reported)), charset(charset), shell(std::move(shell)) {}
  std::string name;
  std::string exam;  // its first question is the one answered
  std::vector<std::string> args;
  // Written once the first question shows: in one write, or a piece a write.
  // The pieces part where timing does not matter (between keys, inside a
  // paste, between CR and LF), never inside an escape sequence or a letter.
  std::vector<std::string> pieces;
  std::vector<std::string> shown;  // on the screen after the keys, in this order
  std::string reported;  // in the final report
  Charset charset;
  std::string shell;  // run by sh before the program (stty settings)
};

void PrintTo(const Typed& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kBase = {"exam.txt",           "--terminal",          "--retryOff", "--writeReport",
                                        "--shuffleQuestionsOff", "--shuffleOptionsOff"};

RunOptions optionsFor(const TempDir& dir, Charset charset) {
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  if (charset == Charset::kPlainC) options.environment["LC_ALL"] = "C";
  if (charset == Charset::kLatin1) {
    options.environment["LOCPATH"] = qmtest::latin1LocaleFolder();
    options.environment["LC_ALL"] = qmtest::kLatin1Locale;
  }
  return options;
}

// Runs the case's exam, writes its keys after the first question (whole, or
// a piece a write), and waits for the end of the run; what it showed.
std::string typeAnswer(const Typed& c, bool inPieces, const TempDir& dir) {
  dir.write("exam.txt", c.exam);
  std::vector<std::string> args = kBase;
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> argv = qmtest::quizmillCommand(args);
  if (!c.shell.empty()) argv.insert(argv.begin(), {"/bin/sh", "-c", c.shell + " && exec \"$0\" \"$@\""});
  StudentAtTerminal student(argv, optionsFor(dir, c.charset));
  student.expect("Ready!");
  const std::string question = c.exam.substr(3, c.exam.find('\n') - 3);
  student.press(" ", question + "\r\n");
  EXPECT_TRUE(student.pty().waitForCanonical(false));
  const size_t from = student.pty().output().size();
  std::string whole;
  for (const std::string& piece : c.pieces) {
    if (inPieces) student.pty().send(piece);
    whole += piece;
  }
  if (!inPieces) student.pty().send(whole);
  EXPECT_TRUE(student.pty().waitFor("Finito", from)) << qmtest::screenText(student.pty().output());
  EXPECT_EQ(student.exitStatus(), 0);
  return qmtest::screenText(student.pty().output().substr(from));
}

class TypedAtTheTerminal : public ::testing::TestWithParam<std::tuple<Typed, bool>> {};

TEST_P(TypedAtTheTerminal, TheAnswerHoldsWhatWasTyped) {
  const auto& [c, inPieces] = GetParam();
  if (c.charset == Charset::kLatin1 && qmtest::latin1LocaleFolder().empty())
    GTEST_SKIP() << "no Latin-1 locale can be made here (localedef and the locale sources come with `locales`)";
  TempDir dir;
  const std::string shown = typeAnswer(c, inPieces, dir);
  size_t at = 0;
  for (const std::string& text : c.shown) {
    const size_t found = shown.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing: " << text << "\nscreen:\n" << shown;
    at = found + text.size();
  }
  EXPECT_NE(qmtest::finalReport(dir.path()).find(c.reported), std::string::npos) << qmtest::finalReport(dir.path());
}

const std::string kCity = "[Q]Which city?\n[W]S\u00e3o Paulo\n";
const std::string kCommands = "[Q]List, then go to /tmp\n[W]ls -la\ncd /tmp\n";
const std::string kCapital = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
const std::string kRight = "Totally Right Answer! (100%)";
// The final report lists a right answer's lines right above its verdict.
const std::string kCommandsKept = "ls -la\ncd /tmp\n" + kRight;

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedAtTheTerminal,
    ::testing::Combine(
        ::testing::Values(
            // A Latin-1 terminal sends one byte for each accented letter: it
            // is shown as the terminal shows it, and kept as the letter.
            Typed{"Latin1Letters", kCity, {}, {"S", "\xe3", "o Paulo\r", "\r"}, {"S\xe3o Paulo", kRight}, "S\u00e3o Paulo",
                  Charset::kLatin1},
            Typed{"Latin1UnderPlainC", kCity, {}, {"cora", "\xe7", "\xe3", "o\r\r"}, {"cora\xe7\xe3o", "Wrong Answer!!!"},
                  "cora\u00e7\u00e3o", Charset::kPlainC},
            Typed{"Utf8UnderPlainC", kCity, {}, {"S\u00e3o", " Paulo\r\r"}, {"S\u00e3o Paulo", kRight}, "S\u00e3o Paulo",
                  Charset::kPlainC},
            // A byte that is no letter in the terminal's set is never lost
            // without a word: it shows and stays as U+FFFD.
            Typed{"ByteThatIsNoLetter", kCity, {}, {"S", "\x81", "o\r\r"}, {"S\ufffdo", "Wrong Answer!!!"}, "S\ufffdo"},
            // Enter is CR, LF or CR LF, each once, whatever the terminal's
            // settings.
            Typed{"EnterAsCrLf", kCommands, {}, {"ls -la\r", "\ncd /tmp\r", "\n\r", "\n"}, {kRight}, kCommandsKept},
            Typed{"EnterAsLf", kCommands, {}, {"ls -la\n", "cd /tmp\n", "\n"}, {kRight}, kCommandsKept},
            Typed{"EnterAsCrWithoutIcrnl", kCommands, {}, {"ls -la\r", "cd /tmp\r", "\r"}, {kRight}, kCommandsKept,
                  Charset::kUtf8, "stty -icrnl"},
            Typed{"EnterAsCrLfWithInlcr", kCommands, {}, {"ls -la\r", "\ncd /tmp\r\n", "\r", "\n"}, {kRight}, kCommandsKept,
                  Charset::kUtf8, "stty inlcr igncr"},
            // A paste stays in its answer: its line ends begin new lines,
            // blank ones hand nothing in; Enter after it does.
            Typed{"PasteWithBlankLines", kCommands + "\n" + kCapital, {},
                  {"\033[200~ls -la\r", "\rcd /tmp\r", "\r", "\033[201~", "\r", " ", "1"}, {kRight, "Capital of France?", "Right Answer!!!"},
                  kCommandsKept},
            Typed{"PasteInTheMiddleOfALine", kCommands, {}, {"ls ", "\033[200~-la\r", "\ncd", "\033[201~", " /tmp\r\r"}, {kRight},
                  kCommandsKept},
            Typed{"PasteWithEightBitMarks", kCommands, {}, {"\x9b" "200~ls -la\n", "cd /tmp\n", "\x9b" "201~", "\r"}, {kRight},
                  kCommandsKept},
            // Ctrl+C and Ctrl+\ in an exam cost no key typed with them.
            Typed{"CtrlCInAnExam", kCity, {"--examMode"}, {"S\u00e3o Pa", "\x03", "ul", "\x1c", "o\r\r"}, {kRight}, "S\u00e3o Paulo"},
            // rxvt-unicode's shifted Delete, Home, End, F11 and F12 do nothing.
            Typed{"RxvtShiftedKeys", kCity, {}, {"S\u00e3o Pau", "\033[3$", "\033[7$\033[8$", "\033[23$", "\033[24$", "lo\r\r"}, {kRight},
                  "S\u00e3o Paulo"},
            // The keypad in application mode: its digits and Enter.
            Typed{"KeypadApplicationMode", "[Q]Type 1985\n[W]1985\n", {}, {"\033Oq", "\033Oy\033Ox", "\033Ou", "\033OM", "\033OM"},
                  {"1985", kRight}, "1985\n" + kRight},
            // The 8-bit CSI is a key sequence as ESC [ is; a mouse report is a
            // key that does nothing.
            Typed{"EightBitCsiAndMouseReports", kCity, {},
                  {"S\u00e3o", "\x9b" "D", "\033[M !!", "\033[M#!!", " Pa", "\033[<0;3;4M", "ulo", "\033[<0;3;4m", "\r\r"}, {kRight}, "S\u00e3o Paulo"},
            Typed{"FocusReportsInAnAnswer", kCity, {}, {"S\u00e3o", "\033[O", "\033[I", " Paulo\r\r"}, {kRight}, "S\u00e3o Paulo"},
            Typed{"TabIsTyped", "[Q]Type a tab b\n[W]a\tb\n", {}, {"a", "\t", "b\r\r"}, {kRight}, "a\tb\n" + kRight},
            // Typed as the file writes them, accents on accents.
            Typed{"MacronOnCircumflex", "[Q]Pinyin e\n[W]\u00ea\u0304\n", {}, {"\u00ea", "\u0304", "\r\r"}, {kRight},
                  "\u00ea\u0304\n" + kRight},
            Typed{"SecondAcute", "[Q]Twice acute\n[W]\u00e9\u0301\n", {}, {"\u00e9", "\u0301", "\r\r"}, {kRight},
                  "\u00e9\u0301\n" + kRight}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Typed, bool>>& info) {
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "InPieces" : "InOneWrite");
    });

struct PageKeys {
  std::string name;
  std::string keys;  // written on the "Ready!" page
  std::string verdict;
};

void PrintTo(const PageKeys& c, std::ostream* out) { *out << c.name; }

class KeysOnAPage : public ::testing::TestWithParam<PageKeys> {};

// A paste or a mouse report on the "press a key" page or on a choice page
// passes no page and chooses nothing; the keys after them count.
TEST_P(KeysOnAPage, OnlyKeysPassAPageOrChoose) {
  const PageKeys& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", kCapital);
  StudentAtTerminal student(dir, kBase);
  student.expect("Ready!");
  student.press(c.keys, "Finito");
  const std::string shown = student.sinceLastKey();
  EXPECT_NE(shown.find(c.verdict), std::string::npos) << shown;
  EXPECT_EQ(student.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KeysOnAPage,
    ::testing::Values(PageKeys{"PasteOnBothPages", "\033[200~2 x\r\033[201~ \033[200~2\033[201~1", "1/1 done (1/1 right)"},
                      PageKeys{"MouseReportsOnBothPages", "\033[M !!\033[M#!! \033[<0;5;5M\033[<0;5;5m1",
                               "1/1 done (1/1 right)"},
                      // Focus reports, left on by an earlier program, as the
                      // window is left and taken again.
                      PageKeys{"FocusReportsOnBothPages", "\033[O\033[I \033[O\033[I1", "1/1 done (1/1 right)"},
                      // Ctrl+S and Ctrl+Q, pressed by habit to save or to go on,
                      // which a terminal's flow control used to take.
                      PageKeys{"FlowControlKeysOnBothPages", "\x13\x11 \x13\x11" "1", "1/1 done (1/1 right)"},
                      PageKeys{"KeypadDigitChooses", " \033Or", "1/1 done (0/1 right)"},
                      PageKeys{"PasteWithoutMarksIsKeysAsBefore", " 1", "1/1 done (1/1 right)"}),
    [](const ::testing::TestParamInfo<PageKeys>& info) { return info.param.name; });

// Started in the background of an interactive bash, whose line editing takes
// the terminal out of its usual modes while it waits for a command, then
// brought to the foreground: the run reads the terminal's own modes only
// then, Enter hands answers in, and the terminal gets those modes back.
TEST(TerminalModes, ARunStartedInTheBackgroundWaitsForTheForeground) {
  if (!qmtest::programOnPath("bash")) GTEST_SKIP() << "bash is not installed";
  TempDir dir;
  dir.write("exam.txt", "[Q]Type pwd\n[W]pwd\n");
  RunOptions options = StudentAtTerminal::shellOptionsFor(dir);
  options.environment["INPUTRC"] = "/dev/null";
  qmtest::PtyProcess pty({"/usr/bin/env", "bash", "--norc", "--noprofile", "-i"}, options);
  ASSERT_TRUE(pty.waitFor("$ ")) << pty.output();
  // Job changes are told at once, not at the next prompt.
  const size_t beforeSetB = pty.output().size();
  pty.send("set -b\r");
  ASSERT_TRUE(pty.waitFor("$ ", beforeSetB)) << pty.output();
  pty.send("'" + qmtest::quizmillBinary() + "' exam.txt --terminal --retryOff &\r");
  std::optional<size_t> at = pty.waitFor("Stopped", 0);
  ASSERT_TRUE(at) << qmtest::screenText(pty.output());
  pty.send("fg\r");
  ASSERT_TRUE(pty.waitForCanonical(false)) << qmtest::screenText(pty.output());
  pty.send(" ");
  at = pty.waitFor("Type pwd", *at);
  ASSERT_TRUE(at) << qmtest::screenText(pty.output());
  pty.send("pwd\r\r");
  at = pty.waitFor("Finito", *at);
  ASSERT_TRUE(at) << qmtest::screenText(pty.output());
  EXPECT_NE(qmtest::screenText(pty.output()).find(kRight), std::string::npos) << qmtest::screenText(pty.output());
  ASSERT_TRUE(pty.waitFor("$ ", *at));
  // bash's own modes while it waits, which it sets from the terminal's.
  pty.send("stty -a; exit\r");
  EXPECT_EQ(pty.wait(), 0);
  const std::string settings = pty.output().substr(*at);
  EXPECT_NE(settings.find(" icrnl"), std::string::npos) << settings;
  EXPECT_NE(settings.find(" icanon"), std::string::npos) << settings;
  EXPECT_NE(settings.find(" echo "), std::string::npos) << settings;
}

}  // namespace
