/*
 * Tests for the exam set-up that runs after the tag scan: the option banner's exact text, how the
 * file's [CONFIG] block overrides the command line's settings, the start and finish range, the
 * minimum-version stop, the class list, author and start stamp, how forced exam mode ends mental
 * mode before the scan, and where the web login runs. The fixture's load runs the whole load
 * through the test support and copies the settled run settings and web state back into its fields
 * for the checks. Table-driven tests call SetUp again for each case, because the framework calls
 * it only once per test. The wall clock and time zone are fixed, so the banner's start time and
 * the start stamp can be compared as exact strings.
 */
#include "questions/exam_setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "support/fixture_keys.h"
#include "support/scoped_environment.h"
#include "support/setup_runs.h"
#include "support/test_questions.h"
#include "util/clock.h"

namespace qm {
namespace {

using qmtest::numberedQuestions;
using qmtest::SetupRun;

// 2023-11-14 22:13:20 UTC
constexpr std::time_t kStart = 1700000000;

// Holds the state that a command line would leave for a load. Tests change `settings` before
// calling load and read it afterwards.
class ExamSetupTest : public testing::Test {
 protected:
  void SetUp() override {
    // The time zone is pinned through the scoped environment, and tzset makes the C library reread
    // it. Without this, formatNow would render kStart in the machine's local zone and every
    // "Started at" expectation would shift.
    environment.set("TZ", "UTC");
    tzset();
    initGlobalState();
    settings = RunSettings{};
    // The default banner expects "Terminal Mode: Off;", which applyBooleanSettings prints only
    // when the run counts as in a window.
    settings.guiMode = true;  // as main leaves it without --terminal
  }

  // Holds the TZ override for the fixture's lifetime.
  qmtest::ScopedEnvironment environment;
  // The run settings a load starts from, then as it settled them, and the
  // web state it settled.
  RunSettings settings;
  // Copied from each load's result, so it reflects the last load only.
  WebState web;

  // Loads `text` as the session does: "[E]" appended, "Loading...\n" first,
  // as the file "exam.txt", at kStart on the wall clock.
  SetupRun load(const std::string& text, const std::vector<std::string>& words = {}, ParseOptions record = {},
                const WebLogin& logIn = qmtest::unexpectedWebLogin()) {
    // The fixture's keys give the banner its fixed "Installation Settings" fingerprint. The file
    // name becomes the "Input File" line.
    ExamInUse files = qmtest::fixtureKeys();
    files.currentFile = "exam.txt";
    // Only the wall clock is overwritten. Other fields of `record`, such as skipWebLogin, reach
    // the set-up as the caller set them.
    record.clocks.wallSeconds = [] { return kStart; };
    SetupRun run = qmtest::loadWithSetup(text, words, std::move(record), settings, logIn, files);
    // Copying back means a later load in the same test starts from the settled settings unless
    // SetUp runs first.
    settings = run.run;
    web = run.web;
    return run;
  }
};

// The banner after the "Quizz: " line, for the usual two-question file: the
// version lines, the fingerprint of the installation settings (the test
// fixture's), then `lines`.
std::string banner(const std::string& lines) {
  // The program version line always opens the block of version lines that applyExamSetup writes.
  std::string versions = "Program Version: 1.10 (Installation Settings: b60f93a0)\n", rest = lines;
  // applyExamSetup writes the required version line right after the program version line and
  // before the switches. A case whose lines start with it keeps it there; the resulting order
  // equals versions followed by the case's lines.
  if (rest.starts_with("Exam Required Version: ")) {
    versions += rest.substr(0, rest.find('\n') + 1);
    rest.erase(0, rest.find('\n') + 1);
  }
  // The part before the version lines comes from the load before the set-up: the loading line, the
  // scan's tag echo and the "Quizz" count. No "Exam Author" line appears because kTwoQuestions has
  // no [A] tag.
  return "Loading...\n[Q][0][Q][0][E]\n\nQuizz: 2 questions loaded!\n\n" + versions + rest + "\nInput File: exam.txt\nStarted at: 2023-11-14 22:13:20\n\nReady!\n\n";
}

// Two questions of one answer each. Cases prepend their block to this text.
const std::string kTwoQuestions = "[Q]one[1]a[Q]two[1]b";

// Each case gives a block, a step that sets `settings` as command-line switches would, and the
// expected switch lines. "(Forced)" follows a line whenever the block names its key with a value
// that resolveBooleanSetting decides.
TEST_F(ExamSetupTest, BannerGoldens) {
  const struct {
    std::string name;
    std::string block;
    std::function<void()> commandLine;
    std::string lines;
  } cases[] = {
      {"no block", "", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"no block, command line options", "",
       [this] {
         // Every switch is flipped from its default, so each banner line shows its other text
         // without any "(Forced)" mark.
         RunSettings& run = settings;
         run.guiMode = false;
         run.examMode = run.writeReport = run.runOnlyOnce = true;
         run.retryMode = run.shuffleQuestions = run.shuffleOptions = false;
       },
       "Terminal Mode: On;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: Off (doesn't retry failed questions);\n"
       "Shuffle Questions: Off;\n"
       "Shuffle Options: Off;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: On;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"exam mode forced", "[CONFIG]examMode=1[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"mental mode with exam mode", "[CONFIG]examMode=1;mentalMode=1[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points); (Forced)\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"retries off and every other switch", "[CONFIG]retryOff=1;terminal=1;mentalMode=1;writeReport=1;"
       "shuffleQuestionsOff=1;shuffleOptionsOff=0;runOnlyOnce=1[/CONFIG]",
       [this] { settings.shuffleOptions = false; },
       "Terminal Mode: On; (Forced)\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: On (no points); (Forced)\n"
       "Write Report: On; (Forced)\n"
       "Retry Mode: Off (doesn't retry failed questions); (Forced)\n"
       "Shuffle Questions: Off; (Forced)\n"
       "Shuffle Options: On; (Forced)\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: On; (Forced)\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"block switches undone", "[CONFIG]terminal=0;examMode=0;retryOff=0;shuffleQuestionsOff=0;runOnlyOnce=0[/CONFIG]",
       [this] {
         // These are the command-line states that the block's "0" values undo. writeReport stays
         // on and unforced, because examMode=0 only stops exam mode from forcing reports and does
         // not switch them off.
         RunSettings& run = settings;
         run.guiMode = false;
         run.examMode = run.writeReport = run.runOnlyOnce = true;
         run.retryMode = run.shuffleQuestions = false;
       },
       "Terminal Mode: Off; (Forced)\n"
       "Exam Mode: Off (use CTRL+C to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries failed questions until all are right); (Forced)\n"
       "Shuffle Questions: On; (Forced)\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off; (Forced)\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"values other than 1 and 0 change nothing", "[CONFIG]retryOff=true;examMode= 1;terminal=;mentalMode=0 [/CONFIG]",
       [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"exam mode without reports", "[CONFIG]examMode=1;writeReport=0[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off; (Forced)\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"minimum version met", "[CONFIG]minVersion=110[/CONFIG]", [] {},
       "Exam Required Version: 1.10 (Forced)\n"
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
  };
  // SetUp resets `settings` before the case's command-line step changes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.commandLine();
    const SetupRun run = load(c.block + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
    EXPECT_EQ(run.intro, banner(c.lines));
    // None of these cases stops or logs in, so nothing reaches either stream.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
}

// Each case checks the settled settings rather than the banner.
TEST_F(ExamSetupTest, BlockSettingsWinOverTheCommandLine) {
  const struct {
    std::string block;
    std::function<void()> commandLine;
    std::function<void(const RunSettings&)> check;
  } cases[] = {
      {"[CONFIG]examMode=1[/CONFIG]", [] {},
       [](const RunSettings& run) {
         // Exam mode switches report writing on by itself; the block names no writeReport here.
         EXPECT_TRUE(run.examMode);
         EXPECT_TRUE(run.writeReport);
       }},
      {"[CONFIG]examMode=1;mentalMode=1[/CONFIG]", [] {},
       [](const RunSettings& run) { EXPECT_FALSE(run.mentalMode); }},
      {"[CONFIG]mentalMode=0[/CONFIG]", [this] { settings.mentalMode = true; },
       [](const RunSettings& run) { EXPECT_FALSE(run.mentalMode); }},
      {"[CONFIG]examMode=1;writeReport=0[/CONFIG]", [] {},
       [](const RunSettings& run) { EXPECT_FALSE(run.writeReport); }},
      {"[CONFIG]terminal=1[/CONFIG]", [] {}, [](const RunSettings& run) { EXPECT_FALSE(run.guiMode); }},
      {"[CONFIG]terminal=0[/CONFIG]", [this] { settings.guiMode = false; },
       [](const RunSettings& run) { EXPECT_TRUE(run.guiMode); }},
      {"[CONFIG]retryOff=true[/CONFIG]", [] {}, [](const RunSettings& run) { EXPECT_TRUE(run.retryMode); }},
      {"[CONFIG]retryOff=1;shuffleQuestionsOff=1;shuffleOptionsOff=1;runOnlyOnce=1[/CONFIG]", [] {},
       [](const RunSettings& run) {
         // The "...Off" keys invert: a value of 1 turns the feature off.
         EXPECT_FALSE(run.retryMode);
         EXPECT_FALSE(run.shuffleQuestions);
         EXPECT_FALSE(run.shuffleOptions);
         EXPECT_TRUE(run.runOnlyOnce);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    SetUp();
    c.commandLine();
    EXPECT_EQ(load(c.block + kTwoQuestions).outcome, ExamSetupOutcome::kReady);
    // `settings` holds run.run here, because load copied it back.
    c.check(settings);
  }
}

// Worked case "start beyond stop": applyExamSetup first lowers startAt from 8 to the stop, 5. With
// no question kept, the finish is min(5, 5 + 0 - 1) = 4, which gives "Finish Question: 4/10". The
// set-up does not stop, because 5 does not exceed the file's 10 tags.
TEST_F(ExamSetupTest, StartAndFinishNumbers) {
  // startAt and stopAt stand for what the command line left in the settings
  // (in exam mode it leaves the start values, 1 and 99999). The banner's
  // numbers are always the first and last question kept.
  const struct {
    std::string name;
    std::string block;
    // The number of questions numberedQuestions builds, which also becomes each banner line's
    // denominator.
    int questions;
    // The range as the command line left it, before the block's values apply.
    int32_t startAt, stopAt;
    std::string start, finish;
    // The number of questions the scan should keep.
    int32_t kept;
    // Empty for the case that keeps no question, where no first text is compared.
    std::string first = "";
  } cases[] = {
      {"start from the command line", "", 20, 18, 99999, "Start Question: 18/20\n", "Finish Question: 20/20\n", 3,
       "q18"},
      {"a range", "", 10, 3, 5, "Start Question: 3/10\n", "Finish Question: 5/10\n", 3, "q3"},
      // The command line never leaves it so; no question is kept and the session ends.
      {"start beyond stop", "", 10, 8, 5, "Start Question: 5/10\n", "Finish Question: 4/10\n", 0},
      {"block start", "[CONFIG]startAt=3[/CONFIG]", 10, 1, 99999, "Start Question: 3/10 (Forced)\n",
       "Finish Question: 10/10\n", 8, "q3"},
      {"block stop", "[CONFIG]stopAt=0007[/CONFIG]", 10, 1, 99999, "Start Question: 1/10\n",
       "Finish Question: 7/10 (Forced)\n", 7, "q1"},
      {"block range", "[CONFIG]startAt=2;stopAt=3[/CONFIG]", 5, 1, 99999, "Start Question: 2/5 (Forced)\n",
       "Finish Question: 3/5 (Forced)\n", 2, "q2"},
      {"block stop beyond the questions", "[CONFIG]stopAt=40[/CONFIG]", 5, 1, 99999, "Start Question: 1/5\n",
       "Finish Question: 5/5 (Forced)\n", 5, "q1"},
      {"block values that are not numbers", "[CONFIG]startAt=x;stopAt=99999999999[/CONFIG]", 4, 1, 99999,
       "Start Question: 1/4 (Forced)\n", "Finish Question: 4/4 (Forced)\n", 4, "q1"},
      {"block values that are not numbers leave the command line's", "[CONFIG]startAt=;stopAt=-2[/CONFIG]", 6, 2,
       4, "Start Question: 2/6 (Forced)\n", "Finish Question: 4/6 (Forced)\n", 3, "q2"},
      {"block zeros are taken as 1", "[CONFIG]startAt=0;stopAt=0[/CONFIG]", 4, 1, 99999,
       "Start Question: 1/4 (Forced)\n", "Finish Question: 1/4 (Forced)\n", 1, "q1"},
      // The block's values win over the command line's.
      {"block range over the command line's", "[CONFIG]startAt=2;stopAt=3[/CONFIG]", 5, 4, 5,
       "Start Question: 2/5 (Forced)\n", "Finish Question: 3/5 (Forced)\n", 2, "q2"},
      {"block start over the command line's", "[CONFIG]startAt=2[/CONFIG]", 5, 4, 5,
       "Start Question: 2/5 (Forced)\n", "Finish Question: 5/5\n", 4, "q2"},
      {"block start beyond the command line's stop", "[CONFIG]startAt=4[/CONFIG]", 6, 1, 2,
       "Start Question: 4/6 (Forced)\n", "Finish Question: 4/6\n", 1, "q4"},
      {"block stop below the command line's start", "[CONFIG]stopAt=2[/CONFIG]", 6, 5, 99999,
       "Start Question: 2/6\n", "Finish Question: 2/6 (Forced)\n", 1, "q2"},
      {"crossed block values", "[CONFIG]startAt=5;stopAt=3[/CONFIG]", 6, 1, 99999,
       "Start Question: 3/6 (Forced)\n", "Finish Question: 3/6 (Forced)\n", 1, "q3"},
      // A block that switches exam mode on ignores the command line's range, as
      // exam mode on the command line does; its own range still holds.
      {"block exam mode drops the command line's range", "[CONFIG]examMode=1[/CONFIG]", 20, 13, 99999,
       "Start Question: 1/20\n", "Finish Question: 20/20\n", 20, "q1"},
      {"block exam mode keeps its own range", "[CONFIG]examMode=1;startAt=3[/CONFIG]", 10, 8, 9,
       "Start Question: 3/10 (Forced)\n", "Finish Question: 10/10\n", 8, "q3"},
      {"block exam mode off leaves the command line's range", "[CONFIG]examMode=0[/CONFIG]", 10, 8, 9,
       "Start Question: 8/10\n", "Finish Question: 9/10\n", 2, "q8"},
  };
  // More cases traced: "stopAt=40" over 5 questions finishes at min(40, 1 + 5 - 1) = 5. "x" and
  // the 11-digit value are no numbers, yet both lines are marked forced, because the mark depends
  // only on the key being present. Zeros become 1 through std::max. A block stop below the command
  // line's start pulls the start down, while a block start above the command line's stop pushes
  // the stop up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    settings.startAt = c.startAt;
    settings.stopAt = c.stopAt;
    const SetupRun run = load(c.block + numberedQuestions(c.questions));
    EXPECT_EQ(run.count, c.kept);
    ASSERT_EQ(run.questions.size(), static_cast<size_t>(c.kept));
    if (c.kept > 0) {
      EXPECT_EQ(run.questions.front()->text, c.first);
    }
    // The start and finish lines must be adjacent.
    EXPECT_NE(run.intro.find(c.start + c.finish), std::string::npos) << run.intro;
  }
}

// The check runs before applyBooleanSettings, so the block's examMode is never applied. The whole
// introduction so far is written to standard error, which is why err equals intro. "0111" reads as
// 111 because digitsValue ignores leading zeros.
TEST_F(ExamSetupTest, TooOldProgramStopsWithTheIntroduction) {
  const struct {
    std::string version, shown;
  } cases[] = {{"111", "1.11"}, {"1000", "10.0"}, {"0111", "1.11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    SetUp();
    const SetupRun run = load("[CONFIG]minVersion=" + c.version + ";examMode=1[/CONFIG]" + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kVersionTooOld);
    const std::string expected =
        "Loading...\n[Q][0][Q][0][E]\n\nQuizz: 2 questions loaded!\n\nProgram Version: 1.10 (Installation Settings: b60f93a0)\n"
        "Exam Required Version: " + c.shown + " (Forced)\n"
        "Exam version: 1.10 - This software is too old for this exam (version " + c.shown + " required)...\n"
        "Please download the most recent version of this software!\n\nExiting!!!\n\n";
    EXPECT_EQ(run.intro, expected);
    EXPECT_EQ(run.err, expected);
    // The setting stays false, as SetUp left it.
    EXPECT_FALSE(settings.examMode);  // nothing of the block was applied
  }
}

// formatRequiredVersion prints version times 0.01 with six decimals and keeps four characters. For
// example, 105 gives "1.050000", cut to "1.05"; 1000 gives "10.000000", cut to "10.0"; and 5 gives
// "0.05".
TEST_F(ExamSetupTest, RequiredVersionTexts) {
  const struct {
    int32_t version;
    std::string shown;
  } cases[] = {{105, "1.05"}, {110, "1.10"}, {111, "1.11"}, {1000, "10.0"}, {5, "0.05"}, {0, "0.00"}};
  for (const auto& c : cases) EXPECT_EQ(formatRequiredVersion(c.version), c.shown) << c.version;
  // A minimum version that is not a plain number demands nothing.
  for (const std::string value : {"1.11", "abc", "", "-5", "99999999999"}) {
    // "1.11" and "-5" fail isNumber, and "99999999999" has more than 10 digits, so digitsValue
    // returns nothing and no required version line is written.
    SCOPED_TRACE(value);
    SetUp();
    const SetupRun run = load("[CONFIG]minVersion=" + value + "[/CONFIG]" + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
    EXPECT_EQ(run.intro.find("Required Version"), std::string::npos);
  }
}

// Setting studentsFile stands in for what "--students" leaves in the run settings. The banner
// quotes the name after escaping its control characters.
TEST_F(ExamSetupTest, StudentsAuthorAndStartStamp) {
  settings.studentsFile = "class.txt";
  const SetupRun run = load("[A]no question yet[Q]one[1]a[A]Prof. Ana[Q]two[1]b", {"--students", "class.txt"});
  // The class list line sits directly above the start line.
  EXPECT_NE(run.intro.find("Students List: On (\"class.txt\");\nStart Question: 1/2\n"), std::string::npos);
  // The expected author is the text of the second [A] tag, the one after the first question.
  EXPECT_NE(run.intro.find("\nInput File: exam.txt\nExam Author: Prof. Ana\nStarted at: 2023-11-14 22:13:20\n"),
            std::string::npos)
      << run.intro;
  // Read from the same fixed clock as the banner's time, in compact form for names built from it.
  EXPECT_EQ(run.texts.startStamp, "20231114_221320");

  // The block names no class list: only the run settings do.
  SetUp();
  // A "--students" key inside the block is kept as a setting, but the set-up reads the class list
  // only from the run settings.
  const SetupRun empty = load("[CONFIG]--students=class.txt;[/CONFIG]" + kTwoQuestions);
  EXPECT_NE(empty.intro.find("Students List: Off;\n"), std::string::npos);
  EXPECT_FALSE(classListInUse(settings));
}

// run.config holds the block's key/value pairs verbatim, including a key that the set-up itself
// never reads.
TEST_F(ExamSetupTest, BlockSettingsAreKeptForTheSession) {
  SetupRun run = load("[CONFIG]examMode=1;reportPassword=abc[/CONFIG]" + kTwoQuestions);
  EXPECT_EQ(run.config["examMode"], "1");
  EXPECT_EQ(run.config["reportPassword"], "abc");
}

// Mental mode from the command line (which also switched retries off) meets a
// file that forces exam mode: the questions are read and run as in any exam.
TEST_F(ExamSetupTest, ForcedExamModeEndsMentalModeBeforeTheScan) {
  // `words` is the command line that applyBlockExamMode consults for "--retryOff". The two flags
  // are the settings expected after the load.
  const struct {
    std::string name;
    std::string block;
    std::vector<std::string> words;
    bool mentalMode;
    bool retryMode;
  } cases[] = {
      {"exam mode forced", "[CONFIG]examMode=1[/CONFIG]", {"--mentalMode"}, false, true},
      {"exam mode forced, --retryOff given", "[CONFIG]examMode=1[/CONFIG]",
       {"--mentalMode", "--retryOff"}, false, false},
      {"exam mode forced off", "[CONFIG]examMode=0[/CONFIG]", {"--mentalMode"}, true, false},
      {"no block", "", {"--mentalMode"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // This mimics "--mentalMode", which also switched retries off.
    settings.mentalMode = true;
    settings.retryMode = false;
    // The first question is a written one. Its checkWritten flag shows whether mental mode had
    // already ended when the scan read it.
    const SetupRun run = load(c.block + "[Q]one[W]a[Q]two[1]b", c.words);
    EXPECT_EQ(settings.mentalMode, c.mentalMode);
    EXPECT_EQ(settings.retryMode, c.retryMode);
    ASSERT_EQ(run.questions.size(), 2u);
    EXPECT_EQ(run.questions[0]->checkWritten, !c.mentalMode);
    const std::string mentalLine =
        c.mentalMode ? "Mental Mode: On (no points);\n" : "Mental Mode: Off (with points);\n";
    // The mental mode line must follow the exam mode line, which ends in ");" or, when the block
    // decides exam mode, in "); (Forced)".
    EXPECT_NE(run.intro.find(")" + std::string(c.block.empty() ? ";" : "; (Forced)") + "\n" + mentalLine),
              std::string::npos)
        << run.intro;
  }
}

// The login itself is the caller's (the session's goes over the network):
// the set-up runs it once, where the block demands it, after the block's
// switches and before its run-only-once line, and goes on only on its yes.
TEST_F(ExamSetupTest, TheWebLoginRunsOnceInItsPlace) {
  // Both addresses are copied into `web`. Only the login address is passed to the login step.
  const std::string login = "[CONFIG]webAuthUrl=http://127.0.0.1/login;webGradeUrl=http://127.0.0.1/grade[/CONFIG]";
  // The web line must sit between the shuffle-options line and the run-only-once line.
  const std::string webLine = "Shuffle Options: On;\nWeb Authentication: User ana; (Forced)\nRun Only Once";
  // Records each login call's arguments. The defaulted == lets whole vectors be compared.
  struct Call {
    std::string url, user;
    bool operator==(const Call&) const = default;
  };
  const struct {
    std::string name;
    std::string block;
    std::vector<std::string> words;
    bool skip;
    bool yes;                  // what the login answers
    std::vector<Call> calls;   // the logins asked for
    ExamSetupOutcome outcome;
    std::string said;          // all the set-up said, on standard error
    std::string inIntro;       // empty: the set-up stopped
    std::string user;          // web.webAuthUser after the set-up
  } cases[] = {
      {"no address named", "", {"--webAuthUser", "ana"}, false, true, {}, ExamSetupOutcome::kReady, "",
       "Shuffle Options: On;\nWeb Authentication: Off;\nRun Only Once", ""},
      {"yes", login, {"--webAuthUser", "ana"}, false, true, {{"http://127.0.0.1/login", "ana"}},
       ExamSetupOutcome::kReady, "logged in\n", webLine, "ana"},
      {"no", login, {"--webAuthUser", "ana"}, false, false, {{"http://127.0.0.1/login", "ana"}},
       ExamSetupOutcome::kWebLoginFailed, "logged in\n", "", ""},
      {"an empty address is the login's to refuse", "[CONFIG]webAuthUrl=[/CONFIG]", {"--webAuthUser", "ana"},
       false, false, {{"", "ana"}}, ExamSetupOutcome::kWebLoginFailed, "logged in\n", "", ""},
      {"control characters escaped", login, {"--webAuthUser", "an\x1b" "a"}, false, true,
       {{"http://127.0.0.1/login", "an\\033a"}}, ExamSetupOutcome::kReady, "logged in\n",
       "Web Authentication: User an\\033a; (Forced)\n", "an\\033a"},
      {"no user name", login, {}, false, true, {}, ExamSetupOutcome::kWebUserMissing,
       "You can only run this exam with web authentication, please provide your username with --webAuthUser...\n",
       "", ""},
      {"skipped by the record", login, {"--webAuthUser", "ana"}, true, false, {}, ExamSetupOutcome::kReady, "",
       webLine, "ana"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Call> calls;
    // Stands in for the session's network login, which reports on standard error. The "logged in"
    // line in err therefore shows that it ran.
    const WebLogin logIn = [&](const std::string& url, const std::string& user) {
      calls.push_back({url, user});
      std::fputs("logged in\n", stderr);
      return c.yes;
    };
    ParseOptions record;
    // When skipped, the set-up makes no call and clears webAuthRequired, but still shows the user
    // line as forced.
    record.skipWebLogin = c.skip;
    const SetupRun run = load(c.block + kTwoQuestions, c.words, record, logIn);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_TRUE(calls == c.calls);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(run.out, "");
    // A stopped set-up returns before the closing "Ready!" line.
    if (c.inIntro.empty()) {
      EXPECT_EQ(run.intro.find("Ready!"), std::string::npos) << run.intro;
    } else {
      EXPECT_NE(run.intro.find(c.inIntro), std::string::npos) << run.intro;
    }
    // A failed login clears the user name. A missing name was already empty.
    EXPECT_EQ(web.webAuthUser, c.user);
    // webAuthRequired is set as soon as the block names "webAuthUrl", before any stop can return.
    // Only the skip clears it again.
    EXPECT_EQ(web.webAuthRequired, !c.block.empty() && !c.skip);
    // This flag is set only from the login's answer, so it stays false where no call was made.
    EXPECT_EQ(web.webAuthSucceeded, c.yes && !c.calls.empty());
  }
}

}  // namespace
}  // namespace qm
