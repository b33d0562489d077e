/*
 * Loads a question text through the session's own parser and copies out everything the load
 * settled, together with what it printed. The command-line helper and the failing web login are
 * what tests pass in.
 */
#include "support/setup_runs.h"

#include <gtest/gtest.h>

#include "questions/question_file.h"

namespace qmtest {

qm::CommandLine commandLineOf(const std::vector<std::string>& words) {
  qm::CommandLineParse parse = qm::parseCommandLine(words);
  // A bad command line marks the test failed but still returns what the parse produced, so the
  // load goes on.
  EXPECT_EQ(parse.error, "") << ::testing::PrintToString(words);
  return std::move(parse.commandLine);
}

SetupRun loadWithSetup(const std::string& text, const std::vector<std::string>& words, qm::ParseOptions record,
                       const qm::RunSettings& settings, const qm::WebLogin& logIn, const qm::ExamInUse& files) {
  const qm::CommandLine commandLine = commandLineOf(words);
  SetupRun run;
  // Both captures start before the parse so that everything it prints lands in out and err; the
  // two Get calls below end them.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  qm::LoadedExam exam =
      qm::parseQuestionFile(record, commandLine, settings, files, text + "[E]", "Loading...\n", logIn);
  run.config = exam.config;
  run.run = exam.run;
  run.web = exam.web;
  run.texts = exam.texts;
  run.outcome = exam.outcome;
  // intro and questions are moved out and the rest copied, since exam goes out of scope on return.
  run.intro = std::move(exam.intro);
  run.count = exam.questionCount;
  run.questions = std::move(exam.questions);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

qm::WebLogin unexpectedWebLogin() {
  return [](const std::string& url, const std::string& user) {
    ADD_FAILURE() << "a web login at \"" << url << "\" for \"" << user << "\"";
    return false;
  };
}

}  // namespace qmtest
