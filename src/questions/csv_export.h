// "--exportToCSV": the loaded questions as semicolon-separated rows for other
// teaching tools, and the model written answer that fills a written
// question's answer cell.
//
// One row per question of the loaded exam, in its current order, each ended by
// "\n": the question cell, the option cells (a choice question's options in
// a fresh random order, or a written question's model answer), empty cells
// up to "--csvPadding", then the unquoted column numbers of the right
// options. An information page (isInformationPage) has its question cell and
// empty cells alone: nothing to choose and no right column. Every quoted cell
// has its double quotes turned into "'", so each row keeps its columns in any
// importer. The options are shuffled from the run's clocks, the model answers
// drawn from the run's random source: both handed in. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config/command_line.h"
#include "questions/loaded_exam.h"
#include "questions/question_list.h"
#include "util/clock.h"
#include "util/run_random.h"

namespace qm {

/// One accepted alternative per expected line, drawn from `draw` (the run's
/// random source, util/run_random.h), the lines joined by "\n" (a line
/// without alternatives adds nothing of its own).
std::string pickModelAnswer(const std::shared_ptr<Obj_Block>& question, const DrawSource& draw);

/// The most option columns "--csvPadding" gives a row; a larger value is taken
/// as this one.
inline constexpr int32_t kMaxCsvPadding = 1000;

/// The CSV text of the exam's questions as the options of `commandLine` ask
/// for it; the option columns are shuffled from `clocks`, the model answers
/// drawn from `draw`.
std::string buildQuestionsCsv(const LoadedExam& exam, const CommandLine& commandLine, const Clocks& clocks,
                              const DrawSource& draw);

/// Nothing when "--exportToCSV" is absent. Otherwise prints the CSV text on
/// standard output (no value) or puts it in place of the file the value names
/// (a temporary file beside it, then a rename: a failure leaves the old file
/// as it was, and a link there is replaced, never followed) and says where it
/// went, first saying on standard error how many questions the range left
/// out, when the file's [CONFIG] block or the default stop chose one that
/// left any out (questionsLeftOutLine), and that the padding had to be cut
/// to kMaxCsvPadding, when it had; it then answers the exit status the
/// program ends with, EXIT_SUCCESS when the rows went where they were asked
/// to. EXIT_FAILURE, after one line on standard error, when the file could
/// not be written ("The CSV data couldn't be saved..."), when the file was
/// not loaded as plain text or under the password's derived key
/// (fileLoaded: a password-independent file) and when its block
/// forbids deciphering (refused as the decipher command refuses it). The
/// question file the exam was loaded from (its files) is never overwritten.
/// The rows are those of buildQuestionsCsv.
std::optional<int> exportQuestionsToCsv(const LoadedExam& exam, const CommandLine& commandLine, const Clocks& clocks,
                                        const DrawSource& draw);

}  // namespace qm
