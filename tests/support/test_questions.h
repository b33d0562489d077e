// Questions that tests make: the text of a question file of numbered
// one-line questions, and question records built in memory with what the
// parser would put there for a choice or a written-answer question.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "questions/question_list.h"

namespace qmtest {

/// `count` questions "q1", "q2"... with one option "a", right.
std::string numberedQuestions(int count);

/// A choice question with its right and wrong options (and `points`).
std::shared_ptr<qm::Obj_Block> choiceQuestion(std::string text, std::vector<std::string> right,
                                              std::vector<std::string> wrong, float points = 0);
/// A written-answer question whose answer is checked: one entry per answer
/// line, each the list of accepted alternatives (and `points`).
std::shared_ptr<qm::Obj_Block> writtenQuestion(std::string text, std::vector<std::vector<std::string>> lines,
                                               float points = 0);

}  // namespace qmtest
