// Loading a question text: the [CONFIG] block, the tag scan and the exam
// set-up in one call, as the session runs them once per process; the load
// gives back the exam it left, LoadedExam.
//
// The session driver hands loadQuestionText the text of the current file as
// it was read (the scan folds its accents where the options ask it to), an
// introduction text that already holds "Loading...\n", and the web login to
// run (exam_setup.h); orderlyStopOf turns the outcome into the exit status of
// an orderly stop when the exam may not go on. The text is read once and
// dropped as it is read (readQuestionsOnce). parseQuestionFile is the same
// load of a text that the caller keeps, "[E]" appended. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "config/command_line.h"
#include "questions/exam_setup.h"
#include "questions/loaded_exam.h"
#include "questions/question_parser.h"

namespace qm {

/// Keeps the block's settings in the exam (its config), lets the block's
/// exam mode and question range rule the scan (applyBlockExamMode,
/// applyBlockQuestionRange), reads the questions (question_parser.h) and
/// applies the exam set-up (exam_setup.h), with `logIn` as its web login.
/// The exam's intro is `intro` with the loading trace and the banner; its
/// questionsInFile is the number of "[Q]" tags in the whole text; its run
/// settings are `run` (those of the command line) as the block and the
/// set-up settled them, and its web state the one the set-up settled. The
/// banner names `files` (the exam in use: its keys and file).
LoadedExam parseQuestionFile(const ParseOptions& options, const CommandLine& commandLine, const RunSettings& run,
                             const ExamInUse& files, const std::string& text, std::string intro,
                             const WebLogin& logIn);

/// parseQuestionFile of a text without "[E]" that the load takes over and
/// leaves empty.
LoadedExam loadQuestionText(const ParseOptions& options, const CommandLine& commandLine, const RunSettings& run,
                            const ExamInUse& files, std::string&& text, std::string intro, const WebLogin& logIn);

/// Nothing when the set-up is ready; else the exit status of the orderly stop,
/// orderlyStopStatus (0, or 1 for a CSV export or a removal of the
/// protections, which the stop kept from their work). The stop's messages
/// have already been printed by then.
std::optional<int> orderlyStopOf(ExamSetupOutcome outcome, const CommandLine& commandLine);

}  // namespace qm
