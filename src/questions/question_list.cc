#include "questions/question_list.h"

namespace qm {

// Never destroyed: the records of a large file are about a million blocks of
// memory, and freeing them one by one as the process ends costs about as much
// as exporting them.
QuestionList& questionList() {
  static QuestionList* list = new QuestionList;
  return *list;
}

QuestionList& retryQuestions() {
  static QuestionList* list = new QuestionList;
  return *list;
}

}  // namespace qm
