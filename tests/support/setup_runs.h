// A question text loaded with its exam set-up as the session loads it, and
// what the load printed: for the tests of the set-up and of the web login
// that the session hands it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/command_line.h"
#include "config/exam_keys.h"
#include "config/settings.h"
#include "questions/exam_setup.h"
#include "questions/question_list.h"
#include "questions/question_parser.h"

namespace qmtest {

struct SetupRun {
  qm::ExamSetupOutcome outcome = qm::ExamSetupOutcome::kReady;
  std::string intro;
  std::string out;
  std::string err;
  int32_t count = 0;
  qm::QuestionList questions;
  /// The block's settings; the run settings, the web state and the texts as
  /// the load settled them.
  std::unordered_map<std::string, std::string> config;
  qm::RunSettings run;
  qm::WebState web;
  qm::SessionTexts texts;
};

/// parseQuestionFile of `text` with "[E]" appended and "Loading...\n" as the
/// introduction so far, under the run settings `run`, with `logIn` as the web
/// login, of the exam in use `files`; the settled run settings and web state
/// come back with the rest. Standard output and error are captured. `words`
/// is the command line the load is given.
SetupRun loadWithSetup(const std::string& text, const std::vector<std::string>& words, qm::ParseOptions record,
                       const qm::RunSettings& run, const qm::WebLogin& logIn, const qm::ExamInUse& files);

/// The command line of `words`, which a test knows to be valid.
qm::CommandLine commandLineOf(const std::vector<std::string>& words);

/// The web login for texts that demand none: a call fails the test.
qm::WebLogin unexpectedWebLogin();

}  // namespace qmtest
