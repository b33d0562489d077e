#include "session/question_queue.h"

namespace qm {

std::shared_ptr<Obj_Block> QuestionQueue::next(bool& retryPassBegins) {
  retryPassBegins = false;
  if (stopped_) return nullptr;
  if (next_ == pass_.size()) {
    if (again_.empty()) return nullptr;
    pass_ = std::move(again_);
    again_.clear();
    next_ = 0;
    retryPassBegins = true;
  }
  return pass_[next_++];
}

}  // namespace qm
