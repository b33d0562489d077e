#include "questions/question_list.h"

namespace qm {

QuestionList& questionList() {
  static QuestionList list;
  return list;
}

QuestionList& retryQuestions() {
  static QuestionList list;
  return list;
}

}  // namespace qm
