#include "support/setup_runs.h"

#include <gtest/gtest.h>

#include "questions/question_file.h"

namespace qmtest {

SetupRun loadWithSetup(const std::string& text, qm::ArgumentMap args, qm::ParseRecord record,
                       const qm::WebLogin& logIn) {
  SetupRun run;
  run.intro = "Loading...\n";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.outcome = qm::parseQuestionFile(record, args, text + "[E]", run.intro, run.count, logIn);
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
