// One question of a question file, and the list that shares the questions.
//
// Obj_Block records are built only by the question-file parser and are shared,
// never copied: a QuestionList holds the questions loaded for a run
// (LoadedExam). A record is freed with its last shared pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "questions/right_flags.h"

namespace qm {

/// The tags of the question-file language, numbered as the files count them;
/// kNoTag is the state before the first tag.
enum TagKind : int32_t {
  kSectionTag = 0,   // [S]
  kQuestionTag = 1,  // [Q]
  kRightTag = 2,     // [1]
  kWrongTag = 3,     // [0]
  kWrittenTag = 4,   // [W]
  kInfoTag = 5,      // [I]
  kLinkTag = 6,      // [L]
  kTextTTag = 7,     // [T]
  kTextDTag = 8,     // [D]
  kImageTag = 9,     // [F]
  kPointsTag = 10,   // [P]
  kEndTag = 11,      // [E]
  kAuthorTag = 12,   // [A]
  kNoTag = 13,
};

struct Obj_Block {
  std::string text;
  /// One entry per expected answer line, each the list of accepted
  /// alternatives (possibly empty, for a blank line of the answer).
  std::vector<std::vector<std::string>> writtenAnswers;
  std::vector<std::string> rightOptions;
  std::vector<std::string> wrongOptions;
  /// One flag per option in the order of the file, true for a right one: how
  /// the two lists above interleave there.
  RightFlags rightInFileOrder;
  bool checkWritten = false;
  bool hasWritten = false;
  /// Percent of the whole exam; 0 or less until the points are shared out.
  float points = 0;
  /// The file gave the question its points: a "[P]" number of 0 or more.
  /// Without it the question takes a share of what the others leave.
  bool pointsGiven = false;
  std::string image;
  std::string info;
  std::string link;
};

/// Whether `question` asks nothing: it has a text, but no option and no
/// written answer (an expected line with an alternative). Such an information
/// page is shown to be read, in every front end and mode alike: it takes no
/// share of the points, is neither right nor skipped, and never comes back.
bool isInformationPage(const Obj_Block& question);

/// The question's options in the order of the file, and in `rightFlags`, when
/// given, whether each came as a right one. Options that rightInFileOrder does
/// not place (a record not built by the parser) follow, right ones first.
std::vector<std::string> optionsInFileOrder(const Obj_Block& question, std::vector<bool>* rightFlags = nullptr);

using QuestionList = std::vector<std::shared_ptr<Obj_Block>>;

}  // namespace qm
