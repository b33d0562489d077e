/*
 * Builds the text record of an exam run and checks it against a golden file. reportSections and
 * postedSections turn the reports left in a folder and the forms a test server received into "==
 * name ==" sections, each masked by maskRunDetails; dropUploadLines takes out the upload lines
 * whose order varies; expectGoldenRun then compares the record or, with QM_UPDATE_GOLDEN set,
 * writes it.
 */
#include "support/golden_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "security/enciphered_files.h"
#include "support/fixture_keys.h"
#include "support/form_decode.h"
#include "util/files.h"

namespace qmtest {

namespace {

std::string goldenPath(const std::string& name) {
  return std::string(QM_SOURCE_DIR) + "/tests/golden/exam_runs/" + name + ".txt";
}

// The one file in `folder` whose name matches `pattern`; empty when none.
std::string fileMatching(const std::string& folder, const std::regex& pattern) {
  std::string found;
  // Entries come in no set order; a second match fails the test, and the one found later is kept.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!std::regex_match(entry.path().filename().string(), pattern)) continue;
    EXPECT_TRUE(found.empty()) << "two files match in " << folder;
    found = entry.path().string();
  }
  return found;
}

std::string deciphered(const std::string& path, const std::string& password) {
  std::string text;
  EXPECT_TRUE(qm::decipherAndValidate(fixtureKeys(), text, path, password, true, false)) << path;
  return text;
}

// Where two texts part, to keep a failure readable.
std::string firstDifference(const std::string& actual, const std::string& expected) {
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // Both excerpts start at `from`, the start of the expected line holding byte `at`; the texts
  // agree up to `at`, so the actual line starts there too. Example: "ab\ncd" against "ab\nce"
  // gives at 4, from 3, and the lines "cd" and "ce".
  const size_t lineStart = at == 0 ? 0 : expected.rfind('\n', at - 1);
  const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  return "first difference at byte " + std::to_string(at) + "\nexpected line: " +
         ::testing::PrintToString(expected.substr(from, expected.find('\n', from) - from)) +
         "\nactual line:   " + ::testing::PrintToString(actual.substr(from, actual.find('\n', from) - from));
}

}  // namespace

std::string maskRunDetails(const std::string& text) {
  static const std::regex details(
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d|Ended at: [A-Z][a-z]{2} [A-Z][a-z]{2} \d\d \d{4} \d\d:\d\d:\d\d|)"
      R"(in [0-9.]+ secs\.\.\.( \[[0-9:]+\])?|\d{8}[-_]\d{6}|127\.0\.0\.1:\d+)");
  return std::regex_replace(text, details, "<masked>");
}

std::string section(const std::string& name, const std::string& content) {
  std::string text = "== " + name + " ==\n" + content;
  if (!text.ends_with('\n')) text += '\n';
  return text;
}

std::string reportSections(const std::string& folder, const std::string& reportPassword) {
  std::string record;
  // regex_match needs the whole name to match, so the twin ending in ".qm" is never taken for the
  // report itself.
  const std::string final = fileMatching(folder, std::regex(R"(.*\.\d{8}-\d{6}\.report)"));
  if (final.empty()) {
    record += section("final report", "(none)");
  } else {
    const std::string plain = qm::readFileToString(final);
    // The twin's name is the report's plus ".qm"; its deciphered text must equal the plain file
    // byte for byte.
    EXPECT_EQ(deciphered(final + ".qm", reportPassword), plain) << "the twin of " << final;
    record += section("final report", plain);
  }
  const std::string temporary = fileMatching(folder, std::regex(R"(.*\.temp\.startedAt\..*\.report)"));
  const std::string twin = fileMatching(folder, std::regex(R"(.*\.temp\.startedAt\..*\.report\.qm)"));
  if (!temporary.empty()) {
    const std::string plain = qm::readFileToString(temporary);
    EXPECT_EQ(deciphered(twin, reportPassword), plain) << "the twin of " << temporary;
    record += section("temporary report", plain);
  } else if (!twin.empty()) {
    // Only the enciphered temporary report was written, so its deciphered text stands for it.
    record += section("temporary report, enciphered only", deciphered(twin, reportPassword));
  } else {
    record += section("temporary report", "(none)");
  }
  return maskRunDetails(record);
}

std::string postedSections(const HttpServer& server) {
  std::map<std::string, std::map<std::string, std::string>> forms;
  // A later request to a path replaces an earlier one, and std::map orders sections by path and
  // fields by name, so arrival order never shows.
  for (const HttpRequest& request : server.requests()) forms[request.path] = decodeFormBody(request.body);
  std::string record;
  for (const auto& [path, fields] : forms) {
    std::string content;
    for (const auto& [field, value] : fields) content += field + "=" + value + "\n";
    record += section("posted to " + path, content);
  }
  return maskRunDetails(record);
}

void dropUploadLines(std::string& record) {
  for (const std::string line :
       {"Exam grade submitted successfuly to the server...\n", "Report submitted successfuly to the server...\n"}) {
    const size_t at = record.find(line);
    // ASSERT_NE leaves only this function; the caller goes on after such a failure.
    ASSERT_NE(at, std::string::npos) << line << record;
    record.erase(at, line.size());
  }
}

void expectGoldenRun(const std::string& name, const std::string& record) {
  const std::string path = goldenPath(name);
  // With the variable set the file is rewritten and nothing is compared, so the run passes
  // whatever the record holds.
  if (std::getenv("QM_UPDATE_GOLDEN") != nullptr) {
    qm::writeStringToFile(path, record);
    return;
  }
  const std::string golden = qm::readFileToString(path);
  EXPECT_TRUE(record == golden) << path << "\n" << firstDifference(record, golden) << "\nthe whole run:\n" << record;
}

}  // namespace qmtest
