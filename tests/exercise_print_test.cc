// "--print" and "--run" from the command line: generated programming
// exercises as question-file text, run as the real binary.
#include <gtest/gtest.h>

#include <regex>

#include "config/settings.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "support/fixture_keys.h"
#include "support/process.h"
#include "support/setup_runs.h"
#include "support/temp_dir.h"
#include "util/accents.h"
#include "util/text.h"

namespace {

using qmtest::runQuizmill;


// Holds the exit status and both output streams of one run, so that a test can check whichever
// stream it cares about.
struct Printed {
  int exitStatus;
  std::string out, err;
};

// What a print that worked put on standard output, and nothing on standard
// error; or a refusal, on standard error alone.
Printed print(std::vector<std::string> args) {
  // Each run gets a fresh temporary working directory, so no file written by one run is seen by
  // the next.
  qmtest::TempDir dir;
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  const qmtest::RunResult result = runQuizmill(args, options);
  // Only the stream that must stay empty is checked: standard error when the run exits with 0,
  // standard output otherwise.
  EXPECT_EQ(result.exitStatus == 0 ? result.err : result.out, "") << ::testing::PrintToString(args);
  return {result.exitStatus, result.out, result.err};
}

// The questions of printed text: each "[Q]" program "[W]" answer, then the
// blank line; the whole text ends with one more line break.
std::vector<std::pair<std::string, std::string>> questionsOf(const std::string& out) {
  // Dropping the final character leaves every question ending in its own blank line. Splitting on
  // "[Q]" then gives an empty first piece, which the loop skips. For example, "[Q]p[W]1\n\n\n"
  // becomes the single pair ("p", "1\n\n").
  std::vector<std::pair<std::string, std::string>> questions;
  EXPECT_TRUE(out.starts_with("[Q]")) << out;
  EXPECT_TRUE(out.ends_with("\n\n\n")) << out;
  const std::vector<std::string> pieces = qm::splitByString(out.substr(0, out.size() - 1), "[Q]");
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::vector<std::string> parts = qm::splitByString(pieces[i], "[W]");
    // A piece without exactly one "[W]" is reported as a failure and left out, so the count checks
    // below still compare whatever pairs could be read.
    EXPECT_EQ(parts.size(), 2u) << pieces[i];
    if (parts.size() == 2) questions.emplace_back(parts[0], parts[1]);
  }
  return questions;
}

// The bare "-q1" form sets a count of 1. Every other count shown here that is missing, 0, 201 or
// not a number falls back to 10 questions.
TEST(ExercisePrint, QuestionCount) {
  const struct {
    std::vector<std::string> count;
    size_t questions;
  } cases[] = {{{"-q", "5"}, 5}, {{"-q1"}, 1}, {{}, 10}, {{"-q", "0"}, 10}, {{"-q", "201"}, 10}, {{"-q", "abc"}, 10}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--print", "for-loops-simple"};
    args.insert(args.end(), c.count.begin(), c.count.end());
    const Printed printed = print(args);
    EXPECT_EQ(printed.exitStatus, 0);
    const auto questions = questionsOf(printed.out);
    EXPECT_EQ(questions.size(), c.questions) << ::testing::PrintToString(c.count);
    for (const auto& [program, answer] : questions) {
      // Each simple for-loop program opens with the Portuguese prompt and a "from" declaration,
      // and its answer is one number followed by the blank line.
      EXPECT_TRUE(program.starts_with("Escreve, o resultado do código abaixo...\nint from=")) << program;
      EXPECT_TRUE(std::regex_match(answer, std::regex("[0-9]+\n\n"))) << answer;
    }
  }
}

// The language names and aliases are tried in several letter cases. With no "--progLang", the
// program shows the std::cout form.
TEST(ExercisePrint, LanguageNames) {
  const struct {
    const char* name;  // nullptr: no "--progLang"
    const char* shows;
  } cases[] = {
      {"c", "printf(\"%d-%d\\n\","},      {"cpp", "<<\"-\"<<"},         {"c++", "<<\"-\"<<"},
      {"java", "System.out.println(("}, {"cSharp", "Console.WriteLine(("}, {"python", "a,b="},
      {"py", "print(str(a)+\"-\"+str(b))"}, {"Java", "System.out.println(("}, {"C", "printf(\"%d-%d\\n\","},
      {"CPP", "<<\"-\"<<"}, {"csharp", "Console.WriteLine(("}, {"C#", "Console.WriteLine(("},
      {"cs", "Console.WriteLine(("}, {"PYTHON", "a,b="}, {nullptr, "std::cout<<"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--print", "precedence-medium", "-q", "3"};
    if (c.name) args.insert(args.end(), {"--progLang", c.name});
    const Printed printed = print(args);
    const auto questions = questionsOf(printed.out);
    EXPECT_EQ(questions.size(), 3u) << (c.name ? c.name : "(none)");
    for (const auto& [program, answer] : questions) {
      EXPECT_NE(program.find(c.shows), std::string::npos) << (c.name ? c.name : "(none)") << "\n" << program;
      // The answer is one number, then two lines of the form "a-b", where either value may be
      // negative, and it closes with three line breaks.
      EXPECT_TRUE(std::regex_match(answer, std::regex("-?[0-9]+\n-?[0-9]+--?[0-9]+\n-?[0-9]+--?[0-9]+\n\n\n")))
          << answer;
    }
  }
}

// The hint gives a one-digit division to six decimals. The back-references force the alternative
// after "[||]" to repeat the same digits with a comma. For example, "0.333333[||]0,333333" matches
// and "0.333333[||]0,333334" does not.
TEST(ExercisePrint, JavaDecimalsAcceptBothSeparators) {
  const Printed printed = print({"--print", "decimals-simple", "--progLang", "java", "-q", "5"});
  const auto questions = questionsOf(printed.out);
  ASSERT_EQ(questions.size(), 5u);
  const std::regex hint("^Sabendo que\\.\\.\\.\n[1-4]/[2-9]=[0-2]\\.[0-9]{6}\\.\\.\\.\n");
  for (const auto& [program, answer] : questions) {
    EXPECT_TRUE(std::regex_search(program, hint)) << program;
    EXPECT_TRUE(std::regex_match(answer, std::regex("([0-2])\\.([0-9]{6})\\[\\|\\|\\]\\1,\\2\n\n\n"))) << answer;
  }
}

// An exercise or a language the program does not know is a usage error,
// told with the names it knows.
TEST(ExercisePrint, UnknownExerciseOrLanguage) {
  // The known exercises are listed in alphabetical order, and every usage error below is expected
  // to exit with status 2.
  const std::string exercises =
      "the exercises are: decimals-simple, for-loops-odds, for-loops-simple, precedence-medium, precedence-simple\n";
  const std::string languages = "the languages are: c, cpp (or c++), java, cSharp (or c#, cs), python (or py)\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--print", "while-loops"}, "unknown exercise while-loops for --print; " + exercises},
      {{"--print", "for-loops-od"}, "unknown exercise for-loops-od for --print; did you mean for-loops-odds? The " +
                                        exercises.substr(4)},
      {{"--print"}, "option --print needs a value\n"},
      {{"--run", "while-loops", "exam.txt"}, "unknown exercise while-loops for --run; " + exercises},
      {{"--print", "for-loops-odds", "--progLang", "cobol"}, "unknown language cobol for --progLang; " + languages},
  };
  for (const auto& c : cases) {
    const Printed printed = print(c.args);
    EXPECT_EQ(printed.exitStatus, 2);
    EXPECT_EQ(printed.err, c.err) << ::testing::PrintToString(c.args);
  }
}

// "--print" wins even when "--run" comes first and "--terminal" is given. The output is the
// precedence-simple sheet, and the "a=" declaration and single-number answers confirm it.
TEST(ExercisePrint, PrintWinsOverRun) {
  const Printed printed = print({"--run", "for-loops-odds", "--print", "precedence-simple", "-q", "2", "--terminal"});
  EXPECT_EQ(printed.exitStatus, 0);
  const auto questions = questionsOf(printed.out);
  ASSERT_EQ(questions.size(), 2u);
  for (const auto& [program, answer] : questions) {
    EXPECT_NE(program.find("int a="), std::string::npos);
    EXPECT_TRUE(std::regex_match(answer, std::regex("[0-9]+\n\n"))) << answer;
  }
}

// What the session does with the generated text: fold the accents, end it
// with "[E]" and parse it as a question file.
TEST(ExercisePrint, PrintedTextParsesBackIntoWrittenQuestions) {
  // Every language name, in other cases too, and every exercise.
  const struct {
    const char* exercise;
    const char* language;  // nullptr: no "--progLang"
    bool decimalComma;
  } cases[] = {
      {"for-loops-simple", "c", false},   {"for-loops-odds", "cpp", false},     {"precedence-simple", "c++", false},
      {"decimals-simple", "java", true},  {"precedence-medium", "java", false}, {"decimals-simple", "cSharp", true},
      {"for-loops-odds", "python", false}, {"precedence-medium", "py", false},  {"decimals-simple", "JAVA", true},
      {"decimals-simple", "C#", true},     {"precedence-simple", nullptr, false},
  };
  // Seven questions per case makes a count mismatch between the printed pairs, the parsed list and
  // questionCount show up.
  constexpr int32_t kQuestions = 7;
  for (const auto& c : cases) {
    const std::string name = std::string(c.exercise) + " in " + (c.language ? c.language : "(none)");
    std::vector<std::string> args = {"--print", c.exercise, "-q", std::to_string(kQuestions)};
    if (c.language) args.insert(args.end(), {"--progLang", c.language});
    const Printed printed = print(args);
    ASSERT_TRUE(printed.out.ends_with("\n\n\n")) << name;
    const auto shown = questionsOf(printed.out);
    // The text is folded and given a closing "[E]" as the session does before parsing, so this
    // parse sees what a student's session would.
    std::string text = printed.out.substr(0, printed.out.size() - 1);  // the line break "--print" adds
    qm::stripAccents(text);
    text += "[E]";

    // Global state is set up anew for every case, before each parse.
    qm::initGlobalState();
    qm::ParseOptions record;
    const qm::CommandLine parserArgs;
    // Parsed with default run settings and the test keys. Any web login attempt counts as
    // unexpected, and a complete file must come out ready.
    const qm::LoadedExam exam = qm::parseQuestionFile(record, parserArgs, qm::RunSettings{}, qmtest::fixtureKeys(),
                                                      text, "Loading...\n", qmtest::unexpectedWebLogin());
    EXPECT_EQ(exam.outcome, qm::ExamSetupOutcome::kReady);
    ASSERT_EQ(exam.questionCount, kQuestions) << name;
    ASSERT_EQ(exam.questions.size(), shown.size()) << name;

    for (size_t i = 0; i < shown.size(); ++i) {
      const qm::Obj_Block& question = *exam.questions[i];
      const auto& [shownProgram, shownAnswer] = shown[i];
      // The parsed text lacks the blank line that follows the program, so the shown program is
      // folded and right-trimmed before the comparison.
      std::string program = shownProgram;
      qm::stripAccents(program);
      qm::rtrim(program);
      EXPECT_EQ(question.text, program) << name;
      // Each generated question must be a checked written question with no multiple-choice
      // options.
      EXPECT_TRUE(question.hasWritten && question.checkWritten) << name;
      EXPECT_TRUE(question.rightOptions.empty() && question.wrongOptions.empty()) << name;

      // One answer line per line the program prints; Java and C# decimals
      // also accept the comma.
      std::vector<std::vector<std::string>> expected;
      // Blank lines are skipped, and each remaining line becomes one group holding the text before
      // "[||]". In the decimal-comma cases the comma form is added as a second accepted answer.
      // For example, the line "0.5[||]0,5" gives the group {"0.5", "0,5"}.
      for (const std::string& line : qm::splitByString(shownAnswer, "\n")) {
        if (line.empty()) continue;
        const std::string printedLine = qm::splitByString(line, "[||]").front();
        expected.push_back({printedLine});
        if (c.decimalComma) expected.back().push_back(qm::replaceCharWithString(printedLine, '.', ","));
      }
      EXPECT_EQ(question.writtenAnswers, expected) << name << "\n" << shownAnswer;
    }
  }
}

}  // namespace
