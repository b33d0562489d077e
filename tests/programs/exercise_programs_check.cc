// The independent check of the programming exercises: generated programs are
// compiled and run with the real compilers and interpreters, and what they
// print must be the question's expected answer.
//
// One test per exercise and language; each draws its questions from a fixed
// seed, builds one source file (or one Python runner) that runs them all with
// a separator between them, and compiles and runs it once. Trailing line feeds
// are left out of the comparison, as the question format strips them. Java and
// C# run a second time under a Portuguese locale, where they print a decimal
// comma that the written answer must accept. C# is skipped where mcs or mono
// is missing; the other tools are required.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "exercises/programming/exercise_questions.h"
#include "exercises/programming/exercise_tables.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"
#include "util/text.h"

namespace {

using namespace qm;

constexpr int kProgramsPerExercise = 64;
const char* const kSeparator = "\n@@ end of program @@\n";
const char* const kPrompt = "Escreve, o resultado do código abaixo...\n";

struct Case {
  std::string program;  // the shown code, prompt and hint lines left out
  std::string output;   // what the output function says it prints
  std::string answer;   // the written answer of the question
};

std::string withoutTrailingLineFeeds(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::vector<Case> drawCases(const std::string& exerciseId, int language) {
  std::mt19937 generator(static_cast<unsigned>(std::hash<std::string>{}(exerciseId) % 100000 * 10 + language));
  const DrawSource draw = [&generator] { return static_cast<int>(generator() >> 1); };
  const ProgrammingExercise& record = findProgrammingExercise(exerciseId, language);
  const ExerciseOutputFunction& outputOf = programmingScriptsOutputFunctions().at(exerciseId);
  std::vector<Case> cases;
  for (int i = 0; i < kProgramsPerExercise; ++i) {
    ProgrammingExerciseData data;
    record.fillExerciseData(&data, draw);
    Case c;
    c.output = outputOf(&data);
    c.answer = writtenAnswerFor(language, c.output);
    const size_t prompt = data.text.find(kPrompt);
    EXPECT_NE(prompt, std::string::npos) << data.text;
    c.program = data.text.substr(prompt == std::string::npos ? 0 : prompt + std::string(kPrompt).size());
    cases.push_back(std::move(c));
  }
  return cases;
}

// The full path of a program on PATH, or empty text.
std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> folders;
  splitByChar(folders, path ? path : "/usr/bin:/bin", ':');
  for (const std::string& folder : folders) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

std::string cString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  return quoted + "\"";
}

// The cases as functions case0, case1, ... of a C-family source, each body
// indented, and the calls that run them one after the other.
std::string caseFunctions(const std::vector<Case>& cases, const std::string& head, const std::string& tail) {
  std::string source;
  for (size_t i = 0; i < cases.size(); ++i) {
    source += head + "case" + std::to_string(i) + "() {\n";
    for (const std::string& line : splitByString(withoutTrailingLineFeeds(cases[i].program), "\n"))
      source += "    " + line + "\n";
    source += tail + "}\n";
  }
  return source;
}

std::string caseCalls(size_t count, const std::string& afterEach) {
  std::string calls;
  for (size_t i = 0; i < count; ++i) calls += "    case" + std::to_string(i) + "();\n" + afterEach;
  return calls;
}

struct Toolchain {
  std::vector<std::string> missing;  // tools not found
  std::vector<std::string> compile;  // empty: nothing to compile
  std::vector<std::string> run;
  std::vector<std::string> runInPortuguese;  // empty: the locale changes nothing
  std::map<std::string, std::string> portugueseEnvironment;
};

std::string tool(Toolchain& chain, const std::string& name) {
  std::string path = findProgram(name);
  if (path.empty()) chain.missing.push_back(name);
  return path;
}

Toolchain prepare(int language, const std::vector<Case>& cases, const qmtest::TempDir& dir) {
  Toolchain chain;
  const std::string separator = cString(kSeparator);
  switch (language) {
    case kLanguageC: {
      writeStringToFile(dir.file("cases.c"),
                        "#include <stdio.h>\n" + caseFunctions(cases, "static void ", "") +
                            "int main(void) {\n" + caseCalls(cases.size(), "    fputs(" + separator + ", stdout);\n") +
                            "    return 0;\n}\n");
      chain.compile = {tool(chain, "gcc"), "-std=c99", "-w", "-o", dir.file("cases"), dir.file("cases.c")};
      chain.run = {dir.file("cases")};
      break;
    }
    case kLanguageCpp: {
      // Each program starts from the stream's first formatting state.
      const std::string restore =
          "    std::cout.flags(flags);\n    std::cout.precision(precision);\n    std::cout << " + separator + ";\n";
      writeStringToFile(dir.file("cases.cc"),
                        "#include <iomanip>\n#include <iostream>\n" + caseFunctions(cases, "static void ", "") +
                            "int main() {\n    const std::ios::fmtflags flags = std::cout.flags();\n"
                            "    const std::streamsize precision = std::cout.precision();\n" +
                            caseCalls(cases.size(), restore) + "    return 0;\n}\n");
      chain.compile = {tool(chain, "g++"), "-std=c++17", "-w", "-o", dir.file("cases"), dir.file("cases.cc")};
      chain.run = {dir.file("cases")};
      break;
    }
    case kLanguageJava: {
      writeStringToFile(dir.file("Cases.java"),
                        "public class Cases {\n" + caseFunctions(cases, "  static void ", "  ") +
                            "  public static void main(String[] args) {\n" +
                            caseCalls(cases.size(), "    System.out.print(" + separator + ");\n") +
                            "    System.out.flush();\n  }\n}\n");
      chain.compile = {tool(chain, "javac"), "-nowarn", "-d", dir.path(), dir.file("Cases.java")};
      const std::string java = tool(chain, "java");
      chain.run = {java, "-Duser.language=en", "-Duser.country=US", "-cp", dir.path(), "Cases"};
      chain.runInPortuguese = {java, "-Duser.language=pt", "-Duser.country=PT", "-cp", dir.path(), "Cases"};
      break;
    }
    case kLanguageCSharp: {
      writeStringToFile(dir.file("Cases.cs"),
                        "using System;\npublic static class Cases {\n" + caseFunctions(cases, "  static void ", "  ") +
                            "  public static void Main() {\n" +
                            caseCalls(cases.size(), "    Console.Write(" + separator + ");\n") + "  }\n}\n");
      chain.compile = {tool(chain, "mcs"), "-nologo", "-warn:0", "-out:" + dir.file("Cases.exe"), dir.file("Cases.cs")};
      chain.run = {tool(chain, "mono"), dir.file("Cases.exe")};
      chain.runInPortuguese = chain.run;
      chain.portugueseEnvironment = {{"LANG", "pt_PT.UTF-8"}, {"LC_ALL", "pt_PT.UTF-8"}};
      break;
    }
    case kLanguagePython: {
      // Each program runs as a module of its own, with fresh globals.
      for (size_t i = 0; i < cases.size(); ++i)
        writeStringToFile(dir.file("case" + std::to_string(i) + ".py"), cases[i].program);
      writeStringToFile(dir.file("cases.py"),
                        "import os, sys\n"
                        "folder = os.path.dirname(os.path.abspath(__file__))\n"
                        "for i in range(" + std::to_string(cases.size()) + "):\n"
                        "    name = os.path.join(folder, 'case%d.py' % i)\n"
                        "    with open(name, encoding='utf-8') as source:\n"
                        "        exec(compile(source.read(), name, 'exec'), {'__name__': '__main__'})\n"
                        "    sys.stdout.write(" + separator + ")\n");
      chain.run = {tool(chain, "python3"), dir.file("cases.py")};
      break;
    }
  }
  return chain;
}

// What each program printed, in order.
std::vector<std::string> runPrograms(const std::vector<std::string>& command,
                                     const std::map<std::string, std::string>& environment, size_t count) {
  qmtest::RunOptions options;
  options.environment = {{"LC_ALL", "C"}, {"LANG", "C"}};
  for (const auto& [name, value] : environment) options.environment[name] = value;
  options.standardInput = "";
  options.timeout = std::chrono::milliseconds(120000);
  const qmtest::RunResult result = qmtest::runCommand(command, options);
  EXPECT_EQ(result.exitStatus, 0) << command[0] << "\n" << result.err;
  std::vector<std::string> outputs = splitByString(result.out, kSeparator);
  EXPECT_EQ(outputs.size(), count + 1) << result.out << result.err;
  outputs.resize(count);
  return outputs;
}

// True when every line that the program printed is one of the alternatives
// of the answer's line.
bool answerAccepts(const std::string& answer, const std::string& printed) {
  const std::vector<std::string> expected = splitByString(withoutTrailingLineFeeds(answer), "\n");
  const std::vector<std::string> lines = splitByString(withoutTrailingLineFeeds(printed), "\n");
  if (expected.size() != lines.size()) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> alternatives = splitByString(expected[i], "[||]");
    if (std::find(alternatives.begin(), alternatives.end(), lines[i]) == alternatives.end()) return false;
  }
  return true;
}

struct Program {
  const char* exerciseId;
  int language;
};

void PrintTo(const Program& program, std::ostream* out) {
  *out << program.exerciseId << " in language " << program.language;
}

class ExercisePrograms : public ::testing::TestWithParam<Program> {};

TEST_P(ExercisePrograms, PrintWhatTheAnswerSays) {
  const auto [exerciseId, language] = GetParam();
  const std::vector<Case> cases = drawCases(exerciseId, language);
  qmtest::TempDir dir;
  const Toolchain chain = prepare(language, cases, dir);
  if (!chain.missing.empty()) {
    const std::string missing = ::testing::PrintToString(chain.missing);
    if (language == kLanguageCSharp) GTEST_SKIP() << "C# tools not installed: " << missing;
    FAIL() << "not installed (scripts/packages.txt lists them): " << missing;
  }
  if (!chain.compile.empty()) {
    qmtest::RunOptions options;
    options.standardInput = "";
    options.timeout = std::chrono::milliseconds(120000);
    const qmtest::RunResult compiled = qmtest::runCommand(chain.compile, options);
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.out << compiled.err;
  }

  const std::vector<std::string> printed = runPrograms(chain.run, {}, cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(withoutTrailingLineFeeds(printed[i]), withoutTrailingLineFeeds(cases[i].output))
        << "program " << i << ":\n" << cases[i].program;
    EXPECT_TRUE(answerAccepts(cases[i].answer, printed[i])) << cases[i].answer;
  }
  if (chain.runInPortuguese.empty()) return;
  const std::vector<std::string> portuguese =
      runPrograms(chain.runInPortuguese, chain.portugueseEnvironment, cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(answerAccepts(cases[i].answer, portuguese[i]))
        << "program " << i << " in Portuguese printed " << portuguese[i] << "; answer " << cases[i].answer << "\n"
        << cases[i].program;
}

std::vector<Program> everyProgram() {
  std::vector<Program> programs;
  for (const char* id : {"for-loops-simple", "for-loops-odds", "precedence-simple", "precedence-medium",
                         "decimals-simple"})
    for (int language = kLanguageC; language <= kLanguagePython; ++language) programs.push_back({id, language});
  return programs;
}

std::string programName(const ::testing::TestParamInfo<Program>& info) {
  static const char* const kLanguages[] = {"C", "Cpp", "Java", "CSharp", "Python"};
  std::string name = info.param.exerciseId;
  for (char& c : name)
    if (c == '-') c = '_';
  return name + "_" + kLanguages[info.param.language];
}

INSTANTIATE_TEST_SUITE_P(EveryExercise, ExercisePrograms, ::testing::ValuesIn(everyProgram()), programName);

}  // namespace
