// The bookkeeping of a graphical exam, lifted out of the runner's loop: the
// counters and whether a question is done, the points and progress text,
// the report blocks of a question and the closing text. Plain functions;
// the runner owns every value. Main thread only (some read the run
// settings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/exam/gui_question.h"
#include "session/run_timing.h"

namespace qm {

struct ExamTally {
  int32_t done = 0;
  int32_t right = 0;
  int32_t skipped = 0;
  /// Percent of the whole exam.
  double totalPoints = 0;
};

/// How one judged question came out.
struct QuestionOutcome {
  bool right = false;
  bool skipped = false;
  /// A choice question that has no option to choose: counted once, done and
  /// skipped, and never asked again, so that the run can always end.
  bool withoutOptions = false;
  double gained = 0;
};

/// Counts one judged question into the tally; true when the question is done
/// (it leaves the map), false when it must be asked again.
bool countGuiAnswer(ExamTally& tally, const QuestionOutcome& outcome, bool retries, bool examMode);

/// "80.0% (+20.0%)\n" and the progress line of the terminal run ("4/5 done
/// (4/5 right) in 41.25 secs...", with the skipped count and the elapsed
/// time as that line has them).
std::string formatPointsText(const ExamTally& tally, double gained, int32_t questionCount, const RunTiming& timing);

/// The question text as the screens show it: a blank appended (so its last
/// character shows), and "NAME:\n" in front when a student was named.
std::string questionTextFor(const std::string& text, const std::string& student);

/// The report block after a question's verdict: "Info:\n<info>\n" outside
/// exam mode, then "\nTotal Points: <points text>\n\n\n".
std::string reportPointsBlock(const std::string& info, const std::string& pointsText, bool examMode);

/// "Window Info:\n<log>\n", or nothing for an empty log.
std::string windowInfoBlock(const std::string& windowLog);

/// The closing text: end time, total points ("0%" before any question was
/// done), the hi-scores when a class list is in use, and the two farewells.
std::string closingText(const std::string& endedAt, const std::string& pointsText, const std::string& hiScores,
                        bool classList);

/// The right flag of every option anew: set exactly when its text is one of
/// rightTexts.
void reflagRightOptions(GuiQuestion& question, const std::vector<std::string>& rightTexts);

/// The texts of the options whose right flag is set.
std::vector<std::string> rightOptionTexts(const GuiQuestion& question);

}  // namespace qm
