#include "questions/csv_export.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/left_out_questions.h"
#include "util/clock_seeded_shuffle.h"
#include "util/control_characters.h"
#include "util/file_replacement.h"
#include "util/files.h"
#include "util/text.h"

namespace qm {

namespace {

constexpr const char* kEmptyCell = ";\"\"";

struct CsvOptions {
  int32_t padding = 0;
  bool paddingCut = false;
  int32_t firstColumn = 1;
  int32_t maxOptions = 4;
};

CsvOptions readOptions(const CommandLine& commandLine) {
  CsvOptions options;
  if (const std::string& value = commandLine.value("--csvPadding"); !value.empty())
    parseIntIfDigits(value, options.padding);
  if (options.padding > kMaxCsvPadding) {
    options.padding = kMaxCsvPadding;
    options.paddingCut = true;
  }
  if (const std::string& value = commandLine.value("--csvOptionsStartOn"); !value.empty())
    parseIntIfDigits(value, options.firstColumn);
  // Only the first character of "-q" counts.
  if (const std::string& value = commandLine.value("-q"); !value.empty() && isAsciiDigit(value[0]))
    options.maxOptions = value[0] - '0';
  return options;
}

// `text` with every double quote turned into "'" and, when `lineEnds` is set,
// every line feed into " -> ".
void appendCellText(std::string& out, std::string_view text, bool lineEnds) {
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '"' && (c != '\n' || !lineEnds)) continue;
    out.append(text, from, at - from);
    out += c == '"' ? "'" : " -> ";
    from = at + 1;
  }
  out.append(text, from);
}

void appendQuotedCell(std::string& out, std::string_view text, bool lineEnds = false) {
  out += '"';
  appendCellText(out, text, lineEnds);
  out += '"';
}

// One accepted alternative per expected line, drawn from `draw`.
void appendModelAnswer(std::string& out, const Obj_Block& question, const DrawSource& draw) {
  const size_t begin = out.size();
  for (const auto& line : question.writtenAnswers) {
    if (out.size() > begin) out += '\n';
    if (!line.empty()) out += line[static_cast<size_t>(draw()) % line.size()];
  }
}

void appendNumber(std::string& out, int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// The lists a row needs, kept from row to row so that a row costs no
// allocation of its own.
struct RowScratch {
  std::vector<const std::string*> taken;
  std::vector<size_t> order;
  std::string rightColumns;
};

void appendQuestionRow(std::string& csv, const Obj_Block& question, const CsvOptions& options,
                       RowScratch& scratch, const Clocks& clocks, const DrawSource& draw) {
  appendQuotedCell(csv, question.text, true);

  // An information page has nothing to answer: no model answer, no right
  // column, whatever "[W]" it may carry.
  if (question.checkWritten && !isInformationPage(question)) {
    csv += ";\"";
    const size_t answer = csv.size();
    appendModelAnswer(csv, question, draw);
    std::replace(csv.begin() + static_cast<std::ptrdiff_t>(answer), csv.end(), '"', '\'');
    csv += '"';
    for (int32_t column = 2; column <= options.padding; ++column) csv += kEmptyCell;
    csv += ';';
    appendNumber(csv, options.firstColumn);
    return;
  }

  std::vector<const std::string*>& taken = scratch.taken;
  taken.clear();
  for (const auto* list : {&question.rightOptions, &question.wrongOptions})
    for (const std::string& option : *list)
      if (static_cast<int32_t>(taken.size()) < options.maxOptions) taken.push_back(&option);
  std::vector<size_t>& order = scratch.order;
  order.resize(taken.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  clockSeededShuffle(order, clocks);

  std::string& rightColumns = scratch.rightColumns;
  rightColumns.clear();
  csv += ';';
  for (size_t position = 0; position < order.size(); ++position) {
    const std::string& option = *taken[order[position]];
    if (position > 0) csv += ';';
    appendQuotedCell(csv, option);
    for (const std::string& right : question.rightOptions) {
      if (right != option) continue;
      if (!rightColumns.empty()) rightColumns += ',';
      // Counted in 64 bits: the first column may be the largest int.
      appendNumber(rightColumns, int64_t{options.firstColumn} + static_cast<int64_t>(position));
      break;
    }
  }
  for (int32_t column = static_cast<int32_t>(order.size()); column < options.padding; ++column) csv += kEmptyCell;
  if (!rightColumns.empty()) {
    csv += ';';
    csv += rightColumns;
  }
}

// The rows are made a piece at a time: once `csv` holds about this much,
// `pieceDone` may send it on and empty it.
constexpr size_t kCsvPiece = size_t{64} << 10;

void appendRows(const QuestionList& questions, const CsvOptions& options, const Clocks& clocks,
                const DrawSource& draw, std::string& csv, const std::function<void(std::string&)>& pieceDone) {
  RowScratch scratch;
  for (const auto& question : questions) {
    appendQuestionRow(csv, *question, options, scratch, clocks, draw);
    csv += '\n';
    if (csv.size() >= kCsvPiece) pieceDone(csv);
  }
}

// The file's own range, which a teacher who exports the file may not have in
// mind (no banner shows it here), and the default stop, which cuts a file of
// more questions short. The rows stay as the range chose them.
void sayWhatTheRangeLeftOut(const LoadedExam& exam) {
  const auto& block = exam.config;
  const RunSettings& run = exam.run;
  if (!block.contains("startAt") && !block.contains("stopAt") && run.stopAt != RunSettings{}.stopAt) return;
  const std::string line = questionsLeftOutLine(exam.questionsInFile, run.startAt, run.stopAt);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string pickModelAnswer(const std::shared_ptr<Obj_Block>& question, const DrawSource& draw) {
  std::string answer;
  appendModelAnswer(answer, *question, draw);
  return answer;
}

std::string buildQuestionsCsv(const LoadedExam& exam, const CommandLine& commandLine, const Clocks& clocks,
                              const DrawSource& draw) {
  std::string csv;
  appendRows(exam.questions, readOptions(commandLine), clocks, draw, csv, [](std::string&) {});
  return csv;
}

std::optional<int> exportQuestionsToCsv(const LoadedExam& exam, const CommandLine& commandLine, const Clocks& clocks,
                                        const DrawSource& draw) {
  if (!commandLine.has("--exportToCSV")) return std::nullopt;
  // The export hands out the right options, as deciphering would: never of
  // a file opened without its password.
  if (!exam.fileLoaded) {
    std::fprintf(stderr,
                 "The CSV data wasn't exported: the file (%s) was opened without its password, as a "
                 "password-independent file opens, and only its password gives its questions out...\n",
                 escapeControlCharacters(exam.files.currentFile).c_str());
    return EXIT_FAILURE;
  }
  if (forbidsDeciphering(exam.config)) {
    std::fwrite(kDecipheringRefused.data(), 1, kDecipheringRefused.size(), stderr);
    return EXIT_FAILURE;
  }
  sayWhatTheRangeLeftOut(exam);
  const CsvOptions options = readOptions(commandLine);
  if (options.paddingCut)
    std::fprintf(stderr, "The CSV padding had to be cut to %d columns...\n", static_cast<int>(kMaxCsvPadding));
  const std::string& file = commandLine.value("--exportToCSV");
  // The rows never take the place of a file the run read, nor of a device.
  if (!file.empty()) {
    const std::string refusal = outputRefusal(file, {exam.files.currentFile, exam.run.studentsFile});
    if (!refusal.empty()) {
      std::fprintf(stderr, "The CSV data can't be saved on the \"%s\" file: it %s...\n",
                   escapeControlCharacters(file).c_str(), escapeControlCharacters(refusal).c_str());
      return EXIT_FAILURE;
    }
  }
  std::string piece;
  piece.reserve(kCsvPiece + (kCsvPiece >> 2));
  if (file.empty()) {
    auto print = [](std::string& text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      text.clear();
    };
    appendRows(exam.questions, options, clocks, draw, piece, print);
    piece += '\n';
    print(piece);
    return EXIT_SUCCESS;
  }
  FileReplacement replacement(file);
  auto save = [&](std::string& text) {
    replacement.append(text);
    text.clear();
  };
  appendRows(exam.questions, options, clocks, draw, piece, save);
  save(piece);
  if (!replacement.commit()) {
    std::fprintf(stderr, "The CSV data couldn't be saved on the \"%s\" file%s...\n",
                 escapeControlCharacters(file).c_str(), systemReason(replacement.error()).c_str());
    return EXIT_FAILURE;
  }
  std::printf("The CSV data was saved on the \"%s\" file...\n", escapeControlCharacters(file).c_str());
  return EXIT_SUCCESS;
}

}  // namespace qm
