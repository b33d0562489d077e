// One exam as its load left it: the run settings that the command line and
// the file's [CONFIG] block settled, the block, the web state, the texts that
// name it and its start, the questions, the opening text, the counts, and the
// keys and names of the exam in use. The session hands it to the engine and
// to the front ends, which read the exam from it alone.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "config/settings.h"
#include "questions/exam_setup.h"
#include "questions/question_list.h"

namespace qm {

struct LoadedExam {
  /// Ready, or the orderly stop the set-up came to (its messages said).
  ExamSetupOutcome outcome = ExamSetupOutcome::kReady;
  /// The run settings as the command line and the file's block left them.
  RunSettings run;
  /// The settings of the file's [CONFIG] block; none without a block.
  std::unordered_map<std::string, std::string> config;
  /// The web login and the addresses that the block named.
  WebState web;
  /// The author and section title that the file names, and the start stamp
  /// of the set-up.
  SessionTexts texts;
  /// The questions kept: in the order of the file after the load, shuffled
  /// by the session when the run shuffles them.
  QuestionList questions;
  /// What the run says before its first question, which begins the report:
  /// the notes on the files, the loading trace and the banner.
  std::string intro;
  /// The questions kept.
  int32_t questionCount = 0;
  /// The "[Q]" tags of the whole question text, those the range left out
  /// included.
  int64_t questionsInFile = 0;
  /// The file was opened as plain text or under the password's derived key,
  /// not as a password-independent file opens.
  bool fileLoaded = false;
  /// The exam in use: the keys that open the file and encipher the run's
  /// reports (the passwords, the salt, the independent-file marker, the
  /// report password) and the file's names, which the reports take. The
  /// session sets them once the file is loaded.
  ExamInUse files;
};

}  // namespace qm
