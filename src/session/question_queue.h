// The order in which a run asks its questions: a first pass over the
// questions of the run, then a pass over those that must come back, in the
// order they were put back, and so on until none is left or the run is
// stopped. Owned by the exam engine; main thread only.
#pragma once

#include <memory>
#include <utility>

#include "questions/question_list.h"

namespace qm {

class QuestionQueue {
 public:
  explicit QuestionQueue(QuestionList questions) : pass_(std::move(questions)) {}

  /// The next question, or null when the run is over; `retryPassBegins` is
  /// set when it opens a pass over questions that came back.
  std::shared_ptr<Obj_Block> next(bool& retryPassBegins);

  /// `question` comes back in the next pass.
  void askAgain(std::shared_ptr<Obj_Block> question) { again_.push_back(std::move(question)); }

  /// No further question.
  void stop() { stopped_ = true; }

 private:
  QuestionList pass_;
  size_t next_ = 0;
  QuestionList again_;
  bool stopped_ = false;
};

}  // namespace qm
