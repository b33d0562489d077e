/*
 * Tests question generation through parsed command lines: the -q count, the language lookup and
 * the decimal-comma alternative for Java and C#. It also covers the layout of generated questions,
 * the --print/--run choice with its standard-error messages and repeatability per seed, printing,
 * and the usage errors.
 */
#include "exercises/programming/exercise_questions.h"

#include <gtest/gtest.h>

#include "exercises/programming/exercise_tables.h"
#include "util/run_random.h"
#include "util/text.h"

namespace qm {
namespace {

// Parses the words into a CommandLine and fails the test when parsing reports any error.
CommandLine commandLineOf(const std::vector<std::string>& words) {
  const CommandLineParse parse = parseCommandLine(words);
  EXPECT_EQ(parse.error, "");
  return parse.commandLine;
}

// 12abc reads as 12 because parsing stops at the first non-digit. -3 and "- 3" are refused, and
// values too large for 32 bits fall back to 10 instead of wrapping to 5.
TEST(ExerciseQuestions, QuestionCount) {
  const struct {
    const char* value;  // of "-q"; nullptr: no "-q"
    int count;
  } cases[] = {
      {nullptr, 10}, {"5", 5},       {"1", 1},       {"200", 200},          {"0", 10},
      {"201", 10},   {"abc", 10},    {"", 10},       {"12abc", 12},         {" 7", 7},
      {"+7", 7},     {"-3", 10},     {"- 3", 10},    {"99999999999", 10},   {"4294967301", 10},  // 2^32 + 5
  };
  for (const auto& c : cases) {
    CommandLine commandLine = commandLineOf({"--print", "for-loops-simple"});
    if (c.value) commandLine.add("-q", c.value);
    EXPECT_EQ(generatedQuestionCount(commandLine), c.count) << (c.value ? c.value : "(none)");
  }
  // A value attached to the option, as in -q5, also counts.
  EXPECT_EQ(generatedQuestionCount(commandLineOf({"-q5"})), 5);
}

// The ids are c 0, cpp 1, java 2, cSharp 3 and python 4. Names match in any case, with c++, c#, cs
// and py as aliases, and an unknown name such as rust falls back to 1.
TEST(ExerciseQuestions, LanguageInAnyCaseOrElseCpp) {
  const struct {
    std::vector<std::string> words;
    int language;
  } cases[] = {
      {{}, 1},
      {{"--progLang", "c"}, 0},
      {{"--progLang", "c++"}, 1},
      {{"--progLang", "java"}, 2},
      {{"--progLang", "cSharp"}, 3},
      {{"--progLang", "py"}, 4},
      {{"--progLang", "C"}, 0},
      {{"--progLang", "CPP"}, 1},
      {{"--progLang", "JAVA"}, 2},
      {{"--progLang", "csharp"}, 3},
      {{"--progLang", "C#"}, 3},
      {{"--progLang", "cs"}, 3},
      {{"--progLang", "Python"}, 4},
      {{"--progLang", "rust"}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chosenLanguageId(commandLineOf(c.words)), c.language) << ::testing::PrintToString(c.words);
}

// Only lines holding a point get an alternative. Other lines, a final line without a break and the
// empty output stay as they are, and other languages return the output unchanged.
TEST(ExerciseQuestions, JavaAndCSharpAlsoAcceptTheDecimalComma) {
  const struct {
    int language;
    const char* output;
    const char* answer;
  } cases[] = {
      {kLanguageJava, "0.666667\n", "0.666667[||]0,666667\n"},
      {kLanguageCSharp, "1.000000\n", "1.000000[||]1,000000\n"},
      {kLanguageCSharp, "1.5\n2\n0.25", "1.5[||]1,5\n2\n0.25[||]0,25"},
      {kLanguageJava, "9\n4-5\n4-5\n", "9\n4-5\n4-5\n"},
      {kLanguageJava, "456", "456"},
      {kLanguageJava, "", ""},
      {kLanguageC, "0.666667\n", "0.666667\n"},
      {kLanguageCpp, "0.666667\n", "0.666667\n"},
      {kLanguagePython, "0.666667\n", "0.666667\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(writtenAnswerFor(c.language, c.output), c.answer) << c.output;
}

TEST(ExerciseQuestions, EachQuestionIsProgramThenOutput) {
  // A counting draw source gives each draw the next integer, so the questions differ and the run
  // is repeatable.
  int next = 0;
  const DrawSource draw = [&next] { return next++; };
  const std::string text = generateExerciseQuestions("precedence-medium", kLanguageC, 3, draw);
  // Splitting on [Q] leaves an empty piece before the first question, hence 4 pieces for 3
  // questions.
  const std::vector<std::string> questions = splitByString(text, "[Q]");
  ASSERT_EQ(questions.size(), 4u);
  EXPECT_EQ(questions[0], "");
  for (size_t i = 1; i < questions.size(); ++i) {
    const std::vector<std::string> parts = splitByString(questions[i], "[W]");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts[0].starts_with("Escreve, o resultado do código abaixo...\nint a="));
    EXPECT_TRUE(parts[0].ends_with(");\n"));
    EXPECT_TRUE(parts[1].ends_with("\n\n\n")) << parts[1];  // three answer lines, then a blank line
    // Three breaks end the output lines, and two are appended after the answer.
    EXPECT_EQ(std::count(parts[1].begin(), parts[1].end(), '\n'), 5);
  }
}

TEST(ExerciseQuestions, ScriptedDrawsGiveTheWorkedExample) {
  // The expected program shows from=2, to=5, prefix ++ and <= with i+1 printed, the values of the
  // first worked loop example, which prints 456.
  const std::vector<int> script = {5, 0, 1, 1, 0, 1, 1, 0};
  size_t at = 0;
  const DrawSource draw = [&] { return script[at++ % script.size()]; };
  const std::string question =
      "[Q]Escreve, o resultado do código abaixo...\nint from=2,to=5;\n"
      "for(int i=++from;i<=to;i++){\n    printf(\"%d\",i+1);\n}\n[W]456\n\n";
  EXPECT_EQ(generateExerciseQuestions("for-loops-simple", kLanguageC, 2, draw), question + question);
}

TEST(ExerciseQuestions, UnknownExerciseGivesNoText) {
  const DrawSource draw = [] { return 0; };
  // while-loops is no exercise and 9 is no language, so both give empty text.
  EXPECT_EQ(generateExerciseQuestions("while-loops", kLanguageC, 5, draw), "");
  EXPECT_EQ(generateExerciseQuestions("for-loops-simple", 9, 5, draw), "");
}

// questions is the number expected in the text, and said is the exact text written to standard
// error.
struct WalkCase {
  std::vector<std::string> words;
  bool printRequested;
  size_t questions;
  const char* said;  // on standard error
};

TEST(ExerciseQuestions, RunAndPrintWalk) {
  // With both options present, --print decides, so -q applies to its exercise. An unknown --run
  // next to a known --print is ignored, while an unknown --print is reported even when --run is
  // valid. A plain file name gives no text and no message.
  const WalkCase cases[] = {
      {{"exam.txt"}, false, 0, ""},
      {{"--run", "for-loops-odds", "-q", "3"}, false, 3, ""},
      {{"--print", "decimals-simple", "-q", "2"}, true, 2, ""},
      {{"--print", "for-loops-simple", "--run", "precedence-simple", "-q", "4"}, true, 4, ""},
      {{"--print", "while-loops"}, true, 0, "That exercise doesn't exist...\n"},
      {{"--run", "while-loops", "--print", "decimals-simple", "-q", "1"}, true, 1, ""},
      {{"--run", "while-loops", "--print", "while-loops"}, true, 0, "That exercise doesn't exist...\n"},
      {{"--run", "decimals-simple", "--print", "while-loops"}, true, 0, "That exercise doesn't exist...\n"},
  };
  for (const auto& c : cases) {
    const std::string name = ::testing::PrintToString(c.words);
    const CommandLine commandLine = commandLineOf(c.words);
    ::testing::internal::CaptureStderr();
    RunRandom random(1);
    const GeneratedExercises generated = generateRequestedExercises(commandLine, random.source());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(generated.printRequested, c.printRequested) << name;
    // Empty text splits into no pieces; otherwise there is one piece more than the question count.
    EXPECT_EQ(splitByString(generated.text, "[Q]").size(), c.questions == 0 ? 0 : c.questions + 1) << name;
    EXPECT_EQ(said, c.said) << name;
  }
  // The questions come from the run's random source, seeded once: the same
  // seed gives the same questions, a second generation in the run others.
  const CommandLine commandLine = commandLineOf({"--run", "precedence-medium", "--progLang", "java"});
  RunRandom run(1700000000);
  const std::string first = generateRequestedExercises(commandLine, run.source()).text;
  EXPECT_NE(generateRequestedExercises(commandLine, run.source()).text, first);
  RunRandom again(1700000000);
  EXPECT_EQ(generateRequestedExercises(commandLine, again.source()).text, first);
}

TEST(ExerciseQuestions, PrintShowsTheTextOrSaysThereIsNone) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The empty call writes only to standard error. Standard output gets the text plus the added
  // break, three breaks in all.
  printGeneratedExercises("[Q]x[W]y\n\n");
  printGeneratedExercises("");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No questions to show...\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[Q]x[W]y\n\n\n");
}

// What the command line is refused for, with the names it knows; the
// common spellings of a language in any case are known.
TEST(ExerciseQuestions, UnknownLanguagesAndExercisesAreUsageErrors) {
  // substr(4) drops " The", so the message without a suggestion reads "; the exercises are: …" in
  // lower case.
  const std::string exercises =
      " The exercises are: decimals-simple, for-loops-odds, for-loops-simple, precedence-medium, precedence-simple";
  const std::string languages = "; the languages are: c, cpp (or c++), java, cSharp (or c#, cs), python (or py)";
  // for-loops-od is a slip of for-loops-odds and gets the suggestion, while with a bad language
  // and a bad exercise only the language is named.
  const struct {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"--print", "for-loops-odds"}, ""},
      {{"--run", "for-loops-od"}, "unknown exercise for-loops-od for --run; did you mean for-loops-odds?" + exercises},
      {{"--print", "while-loops"}, "unknown exercise while-loops for --print; the" + exercises.substr(4)},
      {{"--progLang", "Python"}, ""},
      {{"--progLang", "pascal", "--print", "nothing"}, "unknown language pascal for --progLang" + languages},
      {{"--progLang", "C++"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exerciseRequestProblem(commandLineOf(c.words)), c.problem) << ::testing::PrintToString(c.words);
}

}  // namespace
}  // namespace qm
