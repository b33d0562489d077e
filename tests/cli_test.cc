// The program's start: prompt, help, options file and exit statuses, run as
// the real binary with standard input closed.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using qmtest::runQuizmill;

const std::string kPrompt = "What do you want to do? (QM v1.10)\nType Quizmill --help for more info...\n";

qmtest::RunOptions in(const qmtest::TempDir& dir) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  return options;
}

TEST(CommandLine, NoArgumentPrintsThePrompt) {
  qmtest::TempDir dir;
  auto result = runQuizmill({}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kPrompt);
  EXPECT_EQ(result.err, "");
}

TEST(CommandLine, OptionsFileFlagCountsAsAnArgument) {
  qmtest::TempDir dir;
  dir.write(".QMargs.cfg", "--examMode\n");
  auto result = runQuizmill({}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  // No file to run: the session's own prompt lines.
  EXPECT_EQ(result.out, kPrompt);
}

TEST(CommandLine, HelpWinsOverFilesAndIsPrintedWhole) {
  qmtest::TempDir dir;
  const std::string exam = dir.write("exam.txt", "[Q]Question?[1]yes[0]no");
  auto result = runQuizmill({"--help", exam}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  const std::string& out = result.out;
  EXPECT_EQ(out.rfind("\033[2J\033[H\n\n/***********************************************/\n", 0), 0u);
  EXPECT_EQ(out.find("Reading file"), std::string::npos);
  const char* titles[] = {"/*********** PROGRAMMING EXERCISES... **********/",
                          "/************** GLOBAL OPTIONS... **************/",
                          "/********** FERRAMENTAS FORMATIVAS... **********/",
                          "/*********** AUTENTICAÇÃO VIA WEB... ***********/",
                          "/*** CRIAR EXERCÍCIOS PARA PRATICAR LINUX... ***/",
                          "/******* HOW TO CREATE QUESTION FILES... *******/",
                          "/*************** FINAL CREDITS... **************/"};
  size_t at = 0;
  for (const char* title : titles) {
    const std::string header = std::string("/***********************************************/\n") + title +
                               "\n/***********************************************/\n\n";
    size_t found = out.find(header, at);
    ASSERT_NE(found, std::string::npos) << title;
    at = found + header.size();
  }
  EXPECT_NE(out.find("\n--minVersion <numero> -> Versão mínima do software requerida pelo exame. \"99\" "
                     "corresponde a \"0.99\"...\n"),
            std::string::npos);
  EXPECT_NE(out.find("\nDefinir utilizador a autenticar via web ao correr exame: --webAuthUser dovrin\n\n\n\n/"),
            std::string::npos);
  EXPECT_NE(out.find("\nQuizmill Version 1.10.\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

TEST(CommandLine, ExistingFilesAreReadAndOptionValuesAreNot) {
  qmtest::TempDir dir;
  dir.write("a.txt", "[Q]A?[1]y");
  dir.write("b.txt", "[Q]B?[1]y");
  auto result = runQuizmill({"a.txt", "b.txt", "--terminal"}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("QM: Reading file a.txt...\n"), std::string::npos);
  EXPECT_NE(result.out.find("QM: Reading file b.txt...\n"), std::string::npos);

  result = runQuizmill({"--examMode", "a.txt"}, in(dir));  // "a.txt" is the option's value
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out.find("Reading file"), std::string::npos);
}

TEST(CommandLine, InstallationSettingsProblemsAreNamedAndNeverShowTheValues) {
  qmtest::TempDir dir;
  auto options = in(dir);
  options.environment["QUIZMILL_SETTINGS"] = dir.file("missing.conf");
  auto result = runQuizmill({}, options);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("\"" + dir.file("missing.conf") + "\" was not found"), std::string::npos);
  EXPECT_NE(result.out.find(kPrompt), std::string::npos);  // the program goes on

  options.environment["QUIZMILL_SETTINGS"] = dir.path();
  result = runQuizmill({}, options);
  EXPECT_NE(result.out.find("is not a file"), std::string::npos);

  dir.write("bad.conf", "defaultPassword=Secret-Value-That-Must-Not-Show\n");
  options.environment["QUIZMILL_SETTINGS"] = dir.file("bad.conf");
  result = runQuizmill({"--help"}, options);
  EXPECT_NE(result.out.find("is not valid"), std::string::npos);
  EXPECT_EQ(result.out.find("Secret-Value"), std::string::npos);
}

TEST(CommandLine, ClosedOrEmptyStandardInputNeverHangs) {
  qmtest::TempDir dir;
  auto options = in(dir);
  options.timeout = std::chrono::milliseconds(20000);
  for (auto input : {std::optional<std::string>(), std::optional<std::string>("")}) {
    options.standardInput = input;
    auto result = runQuizmill({"--examMode"}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
  }
}

}  // namespace
