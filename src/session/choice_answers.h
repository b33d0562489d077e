// Multiple-choice questions: the numbered option list the student sees, the
// judging of the option chosen, and the verdict texts.
//
// Every verdict is written twice: once for the screen and once for the report
// of the run. In exam mode, and whenever a class list is in use, a right
// option that the student did not choose is shown on the screen without its
// brackets, and "The correct answer was:" goes to the report only. In mental
// mode (flash cards) the options come without numbers and no verdict line is
// written. A text is right when it equals, byte for byte, one of the
// question's right options. Nothing here keeps state; texts are appended to.
// Main thread only (reads the run settings and loadedConfig).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "questions/question_list.h"

namespace qm {

/// A question that has options and none of them wrong: the terminal shows
/// its answer instead of an option list, counts it once and never asks it
/// again.
bool isFlashCard(const Obj_Block& question);

/// Appends the question's options to `options`, shuffled when it has a wrong
/// option and option shuffling is on, else in the order of the file, and the
/// question text with its numbered options to `text`.
void buildChoiceQuestion(std::vector<std::string>& options, std::string& text,
                         const std::shared_ptr<Obj_Block>& question);

/// Judges option number `chosen` (counted from 1; any number that is not
/// listed means no choice) in the terminal. `verdict` is the loop's buffer for
/// the question, `screen` what the loop prints right after the call, `report`
/// the report of the run. A right choice adds one to `rightCount` and
/// `points` to `totalPoints`. False when `options` is empty (only the
/// question text is written then), true otherwise.
bool answerChoiceQuestionConsole(std::string& screen, const std::shared_ptr<Obj_Block>& question,
                                 const std::vector<std::string>& options, std::string& verdict, std::string& report,
                                 int32_t chosen, int32_t& rightCount, double& totalPoints, double points,
                                 bool& right, bool& skipped);

/// The graphical verdict of option index `chosen` (from 0; -1 for none) of
/// `options` in display order, decided by the caller's flags.
void evaluateChoiceGui(const std::shared_ptr<Obj_Block>& question, const std::vector<std::string>& options,
                       int32_t chosen, std::string& display, std::string& report, bool right, bool skipped);

/// The option list with option `selected` (from 0; -1 for none) in brackets
/// in `first`, and in `second` as well outside exam mode.
void formatChoiceResult(const std::vector<std::string>& options, std::string& first, std::string& second,
                        int32_t selected);

/// "-> first alternative\n" and "   further alternative\n" per expected line
/// (lines without alternatives add nothing).
void formatAnswerKey(const std::vector<std::vector<std::string>>& writtenAnswers, std::string& text);

}  // namespace qm
