// Where the terminal and the window run an exam apart on purpose, each as a
// named value: every front end hands the exam engine its own rules, so the
// engine keeps one function per rule and the difference stays in sight.
// Plain values; the front ends keep theirs as constants.
#pragma once

#include "session/written_verdict_texts.h"

namespace qm {

struct ExamRules {
  /// Whether a skipped flash card comes back later in the run. In the window
  /// it is a choice among right options like any other; in the terminal the
  /// student's own key is its verdict, so it is shown once.
  bool flashCardsComeBack = false;

  /// When a skipped answer counts as done in the progress line.
  enum class SkippedDone {
    /// Outside exams (and a flash card always), though it may come back.
    kOutsideExams,
    /// Unless it comes back.
    kUnlessAskedAgain,
  };
  SkippedDone skippedDone = SkippedDone::kOutsideExams;

  /// Which skipped answers the progress line counts.
  enum class SkippedCount {
    /// Every one, counted afresh in each pass over the questions.
    kEachPass,
    /// Those that come back, and the questions without options, over the
    /// whole run.
    kAskedAgain,
  };
  SkippedCount skippedCount = SkippedCount::kEachPass;

  /// How the points a question earned are rounded in the points line.
  enum class GainRounding {
    /// To hundredths, halves away from zero: 3.125 shows as 3.13.
    kHalfAwayFromZero,
    /// As printing rounds them: 3.125 shows as 3.12.
    kAsPrinted,
  };
  GainRounding gainRounding = GainRounding::kHalfAwayFromZero;

  /// Whether an option without text, when chosen, is right when the
  /// question's right options include an empty one. The terminal's verdict
  /// passes over options without text.
  bool emptyOptionsCanBeRight = false;

  /// Whether the question's information shows after the verdict also with a
  /// class list (outside exams it always does without one). The window's
  /// page after a verdict is built around that block; the terminal, where
  /// the class goes on at the same screen, keeps to the verdict and points.
  bool infoBesideClassList = false;

  /// Whether the question's link shows with its information. The terminal
  /// prints it for the student to open; a window page has no way to follow
  /// it.
  bool linkShown = false;

  /// Whether a run of flash cards (mental mode) keeps a report and sends
  /// it. The terminal's cards are pages of the run's text like any other;
  /// the window's are shown to the student alone and leave nothing to keep.
  bool cardsKeepReport = true;

  /// Whether the closing text joins the report also when no report file is
  /// written, and so reaches the report upload.
  bool closingAlwaysInReport = true;

  /// What the report keeps of each turn and how the run closes.
  enum class ReportForm {
    /// The terminal's report is the text its screen showed, page by page:
    /// the question page, the verdict with the options listed again, the
    /// information, link and points; blank lines mark the start of each
    /// pass and a question without text. The run closes with its end time
    /// and farewells.
    kScreenText,
    /// The window draws its pages, so its report is a log: the question's
    /// text, the verdict, the information where it shows, the points, and
    /// what the window noted while the question was asked. The run closes
    /// with its end time and points, as its closing screen shows them (a
    /// run of flash cards, which counts nothing, with its farewells alone).
    kQuestionLog,
  };
  ReportForm reportForm = ReportForm::kScreenText;

  /// How a written verdict is laid out on the screen and in the report.
  WrittenLayout writtenLayout;

  /// Whether a typed answer is handed in with runs of blanks shortened and
  /// its ends trimmed (tidyTypedAnswer: a no-break space inside is kept as
  /// typed, and judged as a blank), before it is judged and reported. The window's text box hands in whatever
  /// was typed or pasted into it; the terminal's report keeps the lines as
  /// the student typed them, each judged in its own right.
  bool collapseTypedBlanks = false;

  /// Whether a question without options is passed over, with only the
  /// progress line shown and nothing recorded for the student. In the
  /// terminal nothing was asked and the next question follows on the same
  /// screen; the window's page after a verdict is built around the points,
  /// so there it is recorded as skipped and comes with them.
  bool passOverWithoutOptions = false;
};

}  // namespace qm
