#include "questions/question_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "config/settings.h"
#include "questions/question_list.h"
#include "support/fixture_keys.h"
#include "support/setup_runs.h"

namespace qm {
namespace {

// What a load is handed, as the session hands it over, from the run's first
// settings and no question.
struct FreshLoad {
  FreshLoad() { initGlobalState(); }
  ParseOptions record;
  CommandLine commandLine;
  std::string intro = "Loading...\n";
  int32_t count = 0;
};

TEST(QuestionFile, OrderlyStopsHaveStatusZeroUnlessTheyStopAnExportOrARemoval) {
  const CommandLine run = qmtest::commandLineOf({"exam.txt"});
  const CommandLine exportRun = qmtest::commandLineOf({"exam.txt", "--exportToCSV", "q.csv"});
  const CommandLine removalRun = qmtest::commandLineOf({"--removeRunOnlyOnceProtections", "exam.txt"});
  for (const ExamSetupOutcome outcome : {ExamSetupOutcome::kNoQuestionFrom, ExamSetupOutcome::kVersionTooOld,
                                         ExamSetupOutcome::kWebUserMissing, ExamSetupOutcome::kWebLoginFailed}) {
    EXPECT_EQ(orderlyStopOf(outcome, run), 0);
    EXPECT_EQ(orderlyStopOf(outcome, exportRun), 1);
    EXPECT_EQ(orderlyStopOf(outcome, removalRun), 1);
  }
  EXPECT_EQ(orderlyStopOf(ExamSetupOutcome::kReady, exportRun), std::nullopt);
}

// The session's entry: a stop's status, once the stop has said why, or
// nothing when the exam may go on.
TEST(QuestionFile, EntryAnswersAStopOrNothingWhenTheExamMayGoOn) {
  const struct {
    std::string name;
    std::string text;
    std::string output;
    std::optional<int> stop;
    int32_t count;
  } cases[] = {
      {"ready", "[Q]a[1]b", "", std::nullopt, 1},
      {"too old", "[CONFIG]minVersion=111[/CONFIG][Q]a[1]b",
       "This software is too old for this exam (version 1.11 required)...\n"
       "Please download the most recent version of this software!\n\nExiting!!!\n",
       0, 1},
      {"no web user", "[CONFIG]webAuthUrl=http://127.0.0.1:9/[/CONFIG][Q]a[1]b",
       "please provide your username with --webAuthUser...", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLoad load;
    testing::internal::CaptureStderr();
    const LoadedExam exam = loadQuestionText(load.record, load.commandLine, RunSettings{}, qmtest::fixtureKeys(),
                                             std::string(c.text), load.intro, qmtest::unexpectedWebLogin());
    const std::optional<int> stop = orderlyStopOf(exam.outcome, load.commandLine);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(exam.questionCount, c.count);
    if (c.output.empty())
      EXPECT_EQ(output, "");
    else
      EXPECT_NE(output.find(c.output), std::string::npos) << output;
  }
}

TEST(QuestionFile, CopiesTheBlockIntoTheLoadedSettings) {
  initGlobalState();
  ParseOptions record;
  testing::internal::CaptureStdout();
  const LoadedExam exam = parseQuestionFile(record, CommandLine(), RunSettings{}, qmtest::fixtureKeys(),
                                            "[CONFIG]examMode=1;a=[Q]\n[/CONFIG]\n[Q]one[1]x[E]", "",
                                            qmtest::unexpectedWebLogin());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(exam.outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(exam.config, (std::unordered_map<std::string, std::string>{{"examMode", "1"}, {"a", "[Q]"}}));
  // The tag scanner reads the block's text like any other: its "[Q]" starts a
  // question with the rest of the block as text.
  EXPECT_EQ(exam.questionCount, 2);
  EXPECT_EQ(exam.questions[0]->text, "[/CONFIG]");
}

// Every field of a question, to compare two loads.
std::string describe(const Obj_Block& q) {
  std::string text = q.text + "|" + std::to_string(q.points) + "|" + q.image + "|" + q.info + "|" + q.link + "|" +
                     std::to_string(q.checkWritten);
  for (const auto* list : {&q.rightOptions, &q.wrongOptions})
    for (const std::string& option : *list) text += "|o:" + option;
  for (const auto& line : q.writtenAnswers) {
    text += "|w:";
    for (const std::string& alternative : line) text += alternative + ",";
  }
  return text;
}

// Everything a load leaves: the questions, the block's settings, the run
// settings and the introduction (less its clock line).
std::string load(const std::string& text) {
  FreshLoad fresh;
  std::string& intro = fresh.intro;
  testing::internal::CaptureStdout();
  const LoadedExam exam = parseQuestionFile(fresh.record, fresh.commandLine, RunSettings{}, qmtest::fixtureKeys(),
                                            text + "[E]", intro, qmtest::unexpectedWebLogin());
  testing::internal::GetCapturedStdout();
  intro = exam.intro;
  fresh.count = exam.questionCount;
  std::string loaded = std::to_string(fresh.count) + "\n";
  for (const auto& question : exam.questions) loaded += describe(*question) + "\n";
  std::map<std::string, std::string> settings(exam.config.begin(), exam.config.end());
  for (const auto& [key, value] : settings) loaded += key + "=" + value + ";";
  const RunSettings& run = exam.run;
  loaded += "\n" + std::to_string(run.examMode) + std::to_string(run.mentalMode) + std::to_string(run.writeReport) +
            std::to_string(run.retryMode) + std::to_string(run.startAt) + "-" + std::to_string(run.stopAt) + "\n";
  const size_t clock = intro.find("Started at: ");
  if (clock != std::string::npos) intro.erase(clock, intro.find('\n', clock) - clock);
  return loaded + intro;
}

// Line breaks at the end of a text that ends in none of these tags change
// nothing a run loads (the commands that encipher put one there after a last
// byte 0x7F or 0xFB).
TEST(QuestionFile, LineBreaksAtTheEndChangeNothing) {
  const std::string ends[] = {
      "[Q]Q?\n[1]a\n[0]b",
      "[Q]Q?\n[1]a\n[0]b\n",
      "[Q]Type two lines\n[W]ls\n[W]pwd",
      "[Q]Type\n[W]a[||]b\n\n[W]c\n\n",
      "[Q]Q?[1]a[I]Some information",
      "[Q]Q?[1]a[L]http://127.0.0.1/x",
      "[Q]Q?[1]a[D]Long\ntext",
      "[Q]Q?[1]a[T]tag",
      "[Q]Q?[1]a[F]image.png",
      "[Q]Q?[1]a[P]25",
      "[Q]Q?[1]a[S]Section",
      "[Q]Q?[1]a[A]Author",
      "[Q]Q?[1]a [",
      "[Q]Q?[1]a [E",
      "[Q]Q?[1]a\r",
      "[Q]Q?[1]a[E]",
      "[Q]Q?[1]a[E]after the end",
      "[CONFIG]examMode=1;stopAt=1;[/CONFIG]\n[Q]Q?\n[1]a\n[Q]R?\n[1]b",
      "[CONFIG]examMode=1;[/CONFIG]",
      "[CONFIG]examMode=1;writeReport=0",
      "[CONFIG]examMode=1;note=x[/CONFI",
      "",
  };
  for (const std::string& text : ends) {
    const std::string once = load(text);
    EXPECT_EQ(load(text + "\n"), once) << ::testing::PrintToString(text);
    EXPECT_EQ(load(text + std::string(128, '\n')), once) << ::testing::PrintToString(text);
  }
}

// The commands that encipher add line breaks before the first "[Q]" of a text
// so that it reads back: whatever comes before or after, they change nothing
// a run loads. At the end they could: an empty last "[I]" would empty the
// information.
TEST(QuestionFile, LineBreaksBeforeTheFirstQuestionChangeNothing) {
  const std::string texts[] = {
      "[Q]What is 2+2? (1055489)[1]4[0]5[I]Because 2+2 is 4.[I]",
      "[Q]Q?[1]a[S]Section[S]",
      "[Q]Q?[1]a[A]Author[A]",
      "[Q]Q?[1]a[P]40[P]",
      "[Q]Q?[W]ls[W]",
      "Notes before the questions\n[S]Ignored[A]Ignored[1]x[Q]Q?\n[1]a\n",
      "An unclosed [ before [Q]Q?[1]a[Q]R?[1]b",
      "[x[Q]not a tag[Q]Q?[1]a",
      "[CONFIG]examMode=1;stopAt=1;[/CONFIG][Q]Q?\n[1]a\n[Q]R?\n[1]b",
      "[CONFIG]note=[Q];examMode=1[/CONFIG]\n[Q]Q?[1]a",
      "\xEF\xBB\xBF[CONFIG]examMode=1[/CONFIG][Q]Q?[1]a",
      "[CONFIG]examMode=1;writeReport=0[Q]Q?[1]a",
  };
  for (const std::string& text : texts) {
    const size_t question = text.find("[Q]");
    const std::string once = load(text);
    for (const size_t added : {size_t{1}, size_t{128}})
      EXPECT_EQ(load(text.substr(0, question) + std::string(added, '\n') + text.substr(question)), once)
          << ::testing::PrintToString(text);
  }
  // What the end would have done.
  EXPECT_NE(load("[Q]Q?[1]a[I]Why[I]\n"), load("[Q]Q?[1]a[I]Why[I]"));
}

}  // namespace
}  // namespace qm
