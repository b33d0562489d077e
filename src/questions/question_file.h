// Loading a question text: the [CONFIG] block, the tag scan and the exam
// set-up in one call, as the session runs them once per process.
//
// The session driver hands loadQuestionTextOrStop the text of the current
// file as it was read (the scan folds its accents where the options ask it
// to), an introduction text that already holds "Loading...\n" and a question
// count of 0, and the web login to run (exam_setup.h); it answers the exit
// status of an orderly stop when the exam may not go on. The text is read
// once and dropped as it is read (readQuestionsOnce).
// parseQuestionFile is the same load of a text that the caller keeps, "[E]"
// appended, for callers (and tests) that handle the outcome themselves;
// orderlyStopOf turns an outcome into the stop's status. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/command_line.h"
#include "questions/exam_setup.h"
#include "questions/question_parser.h"

namespace qm {

/// Copies the block's settings into loadedConfig(), lets the block's exam mode
/// and question range rule the scan (applyBlockExamMode,
/// applyBlockQuestionRange), reads the questions
/// into questionList() (question_parser.h) and applies the exam set-up
/// (exam_setup.h), with `logIn` as its web login. `intro` receives the loading trace and the banner; `count`
/// grows by the number of questions kept, and questionsInFile() is set to the
/// number of "[Q]" tags in the whole text.
ExamSetupOutcome parseQuestionFile(const ParseOptions& options, const CommandLine& commandLine, const std::string& text,
                                   std::string& intro, int32_t& count, const WebLogin& logIn);

/// parseQuestionFile of a text without "[E]" that the load takes over and
/// leaves empty.
ExamSetupOutcome loadQuestionText(const ParseOptions& options, const CommandLine& commandLine, std::string&& text, std::string& intro,
                                  int32_t& count, const WebLogin& logIn);

/// Nothing when the set-up is ready; else the exit status of the orderly stop,
/// orderlyStopStatus (0, or 1 for a CSV export or a removal of the
/// protections, which the stop kept from their work). The stop's messages
/// have already been printed by then.
std::optional<int> orderlyStopOf(ExamSetupOutcome outcome, const CommandLine& commandLine);

/// loadQuestionText, then orderlyStopOf: the session driver's entry.
[[nodiscard]] std::optional<int> loadQuestionTextOrStop(const ParseOptions& options, const CommandLine& commandLine, std::string&& text,
                                                        std::string& intro, int32_t& count, const WebLogin& logIn);

}  // namespace qm
