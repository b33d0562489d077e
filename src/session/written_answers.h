// Written answers: the typed lines of a "[W]" question matched against the
// expected lines, scored with partial points and penalties, and the verdict
// written for the screen and for the report.
//
// An answer is right only when every expected line was typed, in order, and
// nothing more. Each expected line accepts any of its alternatives, compared
// byte for byte once accents are folded, runs of blanks collapsed and the
// ends trimmed (written_line_matching.h); the screen and the report show the
// typed lines as they were typed. An expected line without alternatives (a
// blank line of the answer) asks for nothing: it is left out of the matching,
// the count of expected lines and the answer key. Typing ":q!" as the first
// two lines ends the run instead.
// Nothing here keeps state except that ":q!" switches retries off. Main
// thread only (reads the run settings and loadedConfig).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "questions/question_list.h"
#include "session/written_line_matching.h"

namespace qm {

/// The terminal's entry: checkWrittenAnswer on the question's expected lines;
/// a right answer adds one to `rightCount`.
void answerWrittenQuestionConsole(std::string& screen, std::vector<std::string>& typed, bool& quit,
                                  const std::shared_ptr<Obj_Block>& question, std::string& report,
                                  int32_t& rightCount, double points, bool& right, bool& skipped,
                                  double& earnedPoints);

/// Judges `typed` (cleaned in place) against `expected`, appending the report
/// form of the verdict to `report` and the screen form to `screen`. Sets
/// `earnedPoints` (only for a right or partly right answer that earns
/// points), `quit` for ":q!", `right` and `skipped`. True when the answer is
/// right.
bool checkWrittenAnswer(std::vector<std::string>& typed, const WrittenLines& expected, std::string& report,
                        double& earnedPoints, bool& quit, std::string& screen, double points, bool& right,
                        bool& skipped);

/// The verdict of an answer that was not skipped, from its score W, right
/// percentage R and penalty P (all in percent), with the answer key.
void scoreWrittenAnswer(const WrittenLines& expected, const std::vector<std::string>& typed, double points,
                        double score, double rightPercent, double penalty, bool& right, bool& skipped,
                        double& earnedPoints, std::string& report, std::string& screen);

/// The walk of WrittenLineMatches from `start`: matches typed lines from
/// `start` on to expected lines in order; a typed line that matches none from
/// the next expected position on is passed over. Returns the number of
/// matches.
int32_t matchWrittenLines(const WrittenLines& expected, const std::vector<std::string>& typed,
                          std::vector<bool>& expectedMatched, std::vector<bool>& typedMatched,
                          std::vector<std::string>& matchedTexts, int32_t start);

/// The key of a skipped answer: " -> " before each line's first alternative,
/// three blanks before further ones (the entries that begin with a blank),
/// then an empty line; appended to both texts.
void formatAnswerLines(const std::vector<std::string>& alternatives, std::string& first, std::string& second);

}  // namespace qm
