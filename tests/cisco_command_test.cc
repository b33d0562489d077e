// "--cisco": the model IOS scripts of the laboratory, printed by the real
// binary and compared byte for byte with the stored script.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::runQuizmill;

// QM_SOURCE_DIR comes from the build, so the stored script is found wherever the test runs.
std::string goldenScript() {
  return qm::readFileToString(std::string(QM_SOURCE_DIR) + "/tests/golden/cisco_ios_scripts.txt");
}

// Empty when equal; else where the texts part, to keep failures readable.
std::string firstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // This searches back from the byte before the mismatch for the newline that ends the previous
  // line. For expected "ab\ncd" and actual "ab\nce", at is 4, the newline is at 2, and from is 3,
  // giving "cd" against "ce".
  const size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  return "first difference at byte " + std::to_string(at) + "; expected line: " +
         ::testing::PrintToString(expected.substr(from, expected.find('\n', from) - from)) +
         ", actual line: " + ::testing::PrintToString(actual.substr(from, actual.find('\n', from) - from));
}

// Each run works in its own temporary folder, so only an options file the test writes there is
// seen.
qmtest::RunOptions inDir(const qmtest::TempDir& dir) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  return options;
}

TEST(CiscoCommand, PrintsTheWholeScriptByteForByte) {
  const std::string golden = goldenScript();
  // A stored script under 10000 bytes fails here instead of being compared.
  ASSERT_GT(golden.size(), 10000u);
  qmtest::TempDir dir;
  auto result = runQuizmill({"--cisco"}, inDir(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(firstDifference(result.out, golden), "");
}

TEST(CiscoCommand, ValuesAndFileNamesDoNotChangeIt) {
  const std::string golden = goldenScript();
  qmtest::TempDir dir;
  dir.write("q.txt", "[Q]Question?[1]yes[0]no");
  const std::vector<std::vector<std::string>> commandLines = {
      {"--cisco", "x"},
      {"--cisco", "q.txt"},  // the option's value, not a file to load
      {"q.txt", "--cisco"},  // a file name: the script still comes first
      {"--terminal", "--cisco"},
  };
  for (const auto& args : commandLines) {
    auto result = runQuizmill(args, inDir(dir));
    EXPECT_EQ(result.exitStatus, 0) << ::testing::PrintToString(args);
    EXPECT_EQ(firstDifference(result.out, golden), "") << ::testing::PrintToString(args);
    // No question file may be read, whatever the arguments name.
    EXPECT_EQ(result.out.find("Reading file"), std::string::npos);
  }
}

TEST(CiscoCommand, HelpWins) {
  qmtest::TempDir dir;
  auto help = runQuizmill({"--help"}, inDir(dir));
  auto result = runQuizmill({"--cisco", "--help"}, inDir(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, help.out);
  // The help text must not carry the script's heading.
  EXPECT_EQ(result.out.find("CONFIGURACOES BASICAS"), std::string::npos);

  // Help asked for by the options file also wins over the command line's "--cisco".
  dir.write(".QMargs.cfg", "--help\n");
  result = runQuizmill({"--cisco"}, inDir(dir));
  EXPECT_EQ(result.out, help.out);
}

TEST(CiscoCommand, TheOptionsFileCanAskForIt) {
  qmtest::TempDir dir;
  dir.write(".QMargs.cfg", "--cisco\n");
  // With no arguments, the options file alone asks for the script.
  auto result = runQuizmill({}, inDir(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(firstDifference(result.out, goldenScript()), "");
}

}  // namespace
