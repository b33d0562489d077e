#include "questions/csv_export.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "questions/config_section.h"
#include "security/enciphered_files.h"
#include "util/clock_seeded_shuffle.h"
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

CsvOptions readOptions(const ArgumentMap& args) {
  CsvOptions options;
  if (const std::string& value = optionValue(args, "--csvPadding"); !value.empty())
    parseIntIfDigits(value, options.padding);
  if (options.padding > kMaxCsvPadding) {
    options.padding = kMaxCsvPadding;
    options.paddingCut = true;
  }
  if (const std::string& value = optionValue(args, "--csvOptionsStartOn"); !value.empty())
    parseIntIfDigits(value, options.firstColumn);
  // Only the first character of "-q" counts.
  if (const std::string& value = optionValue(args, "-q"); !value.empty() && isAsciiDigit(value[0]))
    options.maxOptions = value[0] - '0';
  return options;
}

std::string quoted(const std::string& text) { return "\"" + replaceCharWithString(text, '"', "'") + "\""; }

void appendQuestionRow(std::string& csv, const Obj_Block& question, const std::shared_ptr<Obj_Block>& shared,
                       const CsvOptions& options) {
  std::string text = replaceCharWithString(question.text, '"', "'");
  replaceAll(text, "\n", " -> ");
  csv += "\"" + text + "\"";

  if (question.checkWritten) {
    csv += ";" + quoted(pickModelAnswer(shared));
    for (int32_t column = 2; column <= options.padding; ++column) csv += kEmptyCell;
    csv += ";" + std::to_string(options.firstColumn);
    return;
  }

  std::vector<const std::string*> taken;
  for (const auto* list : {&question.rightOptions, &question.wrongOptions})
    for (const std::string& option : *list)
      if (static_cast<int32_t>(taken.size()) < options.maxOptions) taken.push_back(&option);
  std::vector<size_t> order(taken.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  clockSeededShuffle(order);

  std::string cells, rightColumns;
  for (size_t position = 0; position < order.size(); ++position) {
    const std::string& option = *taken[order[position]];
    if (position > 0) cells += ";";
    cells += quoted(option);
    for (const std::string& right : question.rightOptions) {
      if (right != option) continue;
      if (!rightColumns.empty()) rightColumns += ",";
      // Counted in 64 bits: the first column may be the largest int.
      rightColumns += std::to_string(int64_t{options.firstColumn} + static_cast<int64_t>(position));
      break;
    }
  }
  for (int32_t column = static_cast<int32_t>(order.size()); column < options.padding; ++column) cells += kEmptyCell;
  csv += ";" + cells;
  if (!rightColumns.empty()) csv += ";" + rightColumns;
}

std::string buildCsv(const CsvOptions& options) {
  std::string csv;
  for (const auto& question : questionList()) {
    appendQuestionRow(csv, *question, question, options);
    csv += "\n";
  }
  return csv;
}

}  // namespace

std::string pickModelAnswer(const std::shared_ptr<Obj_Block>& question) {
  std::string answer;
  for (const auto& line : question->writtenAnswers) {
    if (!answer.empty()) answer += "\n";
    if (!line.empty()) answer += line[static_cast<size_t>(std::rand()) % line.size()];
  }
  return answer;
}

std::string buildQuestionsCsv(const ArgumentMap& args) { return buildCsv(readOptions(args)); }

std::optional<int> exportQuestionsToCsv(const ArgumentMap& args) {
  auto it = args.find("--exportToCSV");
  if (it == args.end()) return std::nullopt;
  if (!questionFileLoaded()) return EXIT_FAILURE;
  // The export hands out the right options, as deciphering would.
  if (forbidsDeciphering(loadedConfig())) {
    std::fwrite(kDecipheringRefused.data(), 1, kDecipheringRefused.size(), stdout);
    return EXIT_FAILURE;
  }
  const CsvOptions options = readOptions(args);
  if (options.paddingCut)
    std::printf("The CSV padding had to be cut to %d columns...\n", static_cast<int>(kMaxCsvPadding));
  const std::string csv = buildCsv(options);
  const std::string& file = it->second;
  if (file.empty()) {
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    std::fputs("\n", stdout);
    return EXIT_SUCCESS;
  }
  if (!replaceFileContents(file, csv)) {
    std::printf("The CSV data couldn't be saved on the \"%s\" file...\n", file.c_str());
    return EXIT_FAILURE;
  }
  std::printf("The CSV data was saved on the \"%s\" file...\n", file.c_str());
  return EXIT_SUCCESS;
}

int orderlyStopStatus(const ArgumentMap& args) {
  return args.contains("--exportToCSV") ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace qm
