#include "questions/question_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/settings.h"
#include "questions/question_list.h"
#include "support/process.h"

namespace qm {
namespace {

TEST(QuestionFile, OrderlyStopsEndTheProgramWithStatusZero) {
  for (const ExamSetupOutcome outcome : {ExamSetupOutcome::kVersionTooOld, ExamSetupOutcome::kWebUserMissing,
                                         ExamSetupOutcome::kWebLoginFailed}) {
    EXPECT_EXIT(endProgramOnOrderlyStop(outcome), testing::ExitedWithCode(0), "");
  }
  endProgramOnOrderlyStop(ExamSetupOutcome::kReady);  // returns
}

// The session's entry, in a child process on a terminal: it returns only when
// the exam may go on.
TEST(QuestionFile, EntryReturnsOnlyWhenTheExamMayGoOn) {
  constexpr int kReturned = 7;
  const struct {
    std::string name;
    std::string text;
    std::string output;
    int status;
  } cases[] = {
      {"ready", "[Q]a[1]b[E]", "returned with 1 question", kReturned},
      {"too old", "[CONFIG]minVersion=111[/CONFIG][Q]a[1]b[E]",
       "This software is too old for this exam (version 1.11 required)...\r\n"
       "Please download the most recent version of this software!\r\n\r\nExiting!!!\r\n",
       0},
      {"no web user", "[CONFIG]webAuthUrl=http://127.0.0.1:9/[/CONFIG][Q]a[1]b[E]",
       "please provide your username with --webAuthUser...", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::PtyProcess child([&] {
      ParseRecord record;
      ArgumentMap args;
      std::string intro = "Loading...\n";
      int32_t count = 0;
      parseQuestionFileOrEnd(record, args, c.text, intro, count);
      std::printf("returned with %d question\n", count);
      return kReturned;
    });
    EXPECT_TRUE(child.waitFor(c.output).has_value()) << child.output();
    EXPECT_EQ(child.wait(), c.status) << child.output();
    if (c.status == 0) {
      EXPECT_EQ(child.output().find("returned"), std::string::npos);
    }
  }
}

TEST(QuestionFile, CopiesTheBlockIntoTheLoadedSettings) {
  initGlobalState();
  questionList().clear();
  loadedConfig() = {{"examMode", "0"}, {"kept", "yes"}};
  ParseRecord record;
  ArgumentMap args;
  std::string intro;
  int32_t count = 0;
  testing::internal::CaptureStdout();
  const ExamSetupOutcome outcome =
      parseQuestionFile(record, args, "[CONFIG]examMode=1;a=[Q]\n[/CONFIG]\n[Q]one[1]x[E]", intro, count);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(loadedConfig(), (std::unordered_map<std::string, std::string>{
                                {"examMode", "1"}, {"a", "[Q]"}, {"kept", "yes"}}));
  // The tag scanner reads the block's text like any other: its "[Q]" starts a
  // question with the rest of the block as text.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(questionList()[0]->text, "[/CONFIG]");
}

}  // namespace
}  // namespace qm
