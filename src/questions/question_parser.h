// The tag scanner of question files: it turns a question text into Obj_Block
// records and gives them back with its loading trace.
//
// This is the first half of loading a question file (see question_file.h for
// the whole): the [CONFIG] block is left to its own reader and ignored here like
// any text before the first tag. The scanner never fails and reports nothing:
// unknown bracketed words stay in the text, empty tag texts are skipped, and a
// text without "[Q]" yields no question. It reads and writes nothing but its
// arguments and what it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "questions/question_list.h"
#include "util/clock.h"

namespace qm {

/// What the caller asks of one read of a question text. The scanner's own
/// state stays inside the scan.
struct ParseOptions {
  /// Set by a file command that loads a file without running it: the set-up
  /// then names the web user without logging in. Nothing a user types sets it.
  bool skipWebLogin = false;
  /// Whether the texts are kept with their accents folded (stripAccents),
  /// as a run compares them; the CSV export keeps them as written.
  bool foldAccents = true;
  /// The questions kept: from the startAt-th "[Q]" to the stopAt-th; the
  /// scan ends at the first question beyond them.
  int32_t startAt = RunSettings{}.startAt;
  int32_t stopAt = RunSettings{}.stopAt;
  /// The run shows itself in the window: the trace is cut after the 27th
  /// "[Q]".
  bool inWindow = false;
  /// Mental mode: a written answer is shown, never checked.
  bool mentalMode = false;
  /// Where the exam set-up reads the time the run starts at; the scan reads
  /// no clock. A run hands in the clocks its entry made.
  Clocks clocks = systemClocks();
};

/// `options` with the question range and the modes of `run`, as a load reads
/// them once the file's block has settled them.
ParseOptions withRunSettings(ParseOptions options, const RunSettings& run);

/// What one read of a question text gives back.
struct ParsedQuestions {
  /// The questions kept, in the order of the file.
  QuestionList questions;
  /// The loading trace, closed by the "Quizz: " line and the lines that may
  /// follow it: the caller appends it to the introduction.
  std::string trace;
  /// The texts of the last "[S]" and "[A]" read after the first "[Q]", when
  /// the file has any: they name the exam.
  std::optional<std::string> sectionTitle;
  std::optional<std::string> examAuthor;

  /// The number of questions kept.
  int32_t kept() const { return static_cast<int32_t>(questions.size()); }
};

/// Scans `text` (with "[E]" appended by the caller so that the last tag's
/// text is kept), choosing questions by the options' startAt and stopAt. Each
/// text is kept with its accents folded when the options say so, but for the
/// "[F]" path and the "[L]" link, which name a file or an address byte for
/// byte. The trace (cut after the 27th "[Q]" in the window) names the tags
/// read; the points are shared out among the questions that ask something
/// without "[P]" points of their own (what the others left of 100, never less
/// than 0; information pages and questions without a text are worth nothing)
/// and the trace ends with the "Quizz: " line, followed by an "Attention!!!"
/// line when the "[P]" points add up to more than 100. An option of blanks
/// only is dropped.
ParsedQuestions readQuestions(std::string_view text, const ParseOptions& options);

/// readQuestions for a text that is read once and then dropped, as a run
/// loads its file: `text` has no "[E]" appended (the scan reads one after it),
/// and the memory of the parts already read is given back to the system while
/// the questions are built, so that a large file and its questions are never
/// held whole at the same time. `text` is left empty. Room for
/// `expectedQuestions` questions is taken at once.
ParsedQuestions readQuestionsOnce(std::string&& text, const ParseOptions& options, size_t expectedQuestions = 0);

/// The "[Q]" tags anywhere in `text`, read or not: the banner shows them as
/// the questions of the file.
int64_t countQuestionTags(std::string_view text);

/// Appends the lines of one "[W]" text to `lines` (a question's
/// writtenAnswers): each line is one expected line, "[||]" separates its
/// accepted alternatives (trimmed of white space and Unicode space characters,
/// empty ones dropped), and a blank line stays
/// as a line without any alternative. A blank text appends nothing. Linear in
/// the text, amortised over the texts appended to the same lines.
void appendWrittenAnswerLines(std::vector<std::vector<std::string>>& lines, std::string_view text);

/// The points of a "[P]" text: the decimal number at its start (optional sign,
/// fraction and exponent; the rest ignored), whatever the locale. Nothing for
/// a text that does not start with a number, or whose number is out of the
/// float range: the question then takes a share of the rest, as it does for a
/// negative number. "[P]0" gives it no points.
std::optional<float> readPointsText(std::string_view text);

}  // namespace qm
