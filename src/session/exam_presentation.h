// How a front end presents an exam: where the terminal and the window show it
// apart on purpose, each as a named value. Every front end hands the exam
// engine its own ExamPresentation, so the engine keeps one function per field
// and the difference stays in sight. What decides an answer (right or wrong,
// its points, whether it comes back, what counts as done, skipped or
// information) is nothing a front end presents:
// the engine decides it once for both. What stays apart is how the pages and
// the report look. Plain values; the front ends keep theirs as constants.
#pragma once

#include "session/written_verdict_texts.h"

namespace qm {

struct ExamPresentation {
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

  /// Whether a typed answer is shown again and reported with white space of
  /// other kinds read as blanks, runs of blanks shortened and its ends
  /// trimmed (tidyTypedAnswer: a no-break space inside is kept as typed).
  /// The window's text box hands in whatever was typed or pasted into it;
  /// the terminal's report keeps the lines as the student typed them. Either
  /// way the answer is judged alike.
  bool collapseTypedBlanks = false;
};

}  // namespace qm
