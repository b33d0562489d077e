#include "app/program.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/help_text.h"
#include "commands/file_commands.h"
#include "config/options_file.h"
#include "config/program_command.h"
#include "config/run_modes.h"
#include "config/settings.h"
#include "exercises/networking/ios_script_printer.h"
#include "exercises/programming/exercise_questions.h"
#include "gui/exam/gui_exam_runner.h"
#include "gui/image_manager.h"
#include "gui/video_start.h"
#include "security/file_in_pieces.h"
#include "security/independent_files.h"
#include "security/report_files.h"
#include "session/exam_session.h"
#include "session/students.h"
#include "terminal/console_keys.h"
#include "terminal/console_questions.h"
#include "util/clock.h"
#include "util/control_characters.h"
#include "util/interrupt.h"
#include "util/process_exit.h"
#include "util/run_random.h"
#include "util/text.h"

namespace qm {

namespace {

constexpr int kUsageError = 2;

// Takes the option's value when it is all digits and fits an int32.
void readQuestionNumber(const CommandLine& commandLine, const char* option, int32_t& setting) {
  const std::string& value = commandLine.value(option);
  if (!isNumber(value) || value.size() > 10) return;
  const long long number = std::stoll(value);
  if (number <= std::numeric_limits<int32_t>::max()) setting = static_cast<int32_t>(number);
}

void printPrompt() {
  std::printf("What do you want to do? (QM v%.*s)\nType Quizmill --help for more info...\n",
              static_cast<int>(versionString.size()), versionString.data());
}

void sayError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Every local user can read a process's argument list (ps): the password
// leaves it as soon as it has been read.
void blankPasswords(const CommandLine& commandLine, int argc, char** argv) {
  for (const ValuePlace& place : commandLine.valuePlaces("--password")) {
    if (place.word == ValuePlace::kNoWord || place.word + 1 >= static_cast<size_t>(argc)) continue;
    char* word = argv[place.word + 1];
    const size_t length = std::strlen(word);
    if (place.offset < length) std::memset(word + place.offset, ' ', length - place.offset);
  }
}

// The usage error of a command line that reads, or empty.
std::string usageProblem(const CommandLine& commandLine) {
  if (std::string problem = operandsProblem(commandLine); !problem.empty()) return problem;
  if (chosenCommand(commandLine) == ProgramCommand::kSession) return exerciseRequestProblem(commandLine);
  return {};
}

// The file a session is to run, made current in `exam`; false, having said
// why, when it is not there.
bool pickQuestionFile(const CommandLine& commandLine, ExamInUse& exam) {
  // The programming exercises pass over a file named with them.
  if (commandLine.has("--run") || commandLine.has("--print")) return true;
  const std::string file = examFileOf(commandLine);
  if (file.empty()) return true;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    sayError(unreadableFileLine(file, std::strerror(errno)));
    return false;
  }
  std::fprintf(stderr, "QM: Reading file %s...\n", escapeControlCharacters(file).c_str());
  makeCurrentFile(exam, file);
  return true;
}

}  // namespace

RunSettings applyRunOptions(const CommandLine& commandLine) {
  RunSettings run;
  if (commandLine.isOn("--examMode")) {
    run.examMode = true;
    run.writeReport = true;
  } else {
    run.writeReport = commandLine.isOn("--writeReport");
  }
  if (commandLine.isOn("--mentalMode")) run.mentalMode = true;
  if (commandLine.isOn("--retryOff")) run.retryMode = false;
  if (commandLine.isOn("--shuffleQuestionsOff")) run.shuffleQuestions = false;
  if (commandLine.isOn("--shuffleOptionsOff")) run.shuffleOptions = false;

  if (!run.examMode) {
    if (commandLine.has("--startAt")) {
      readQuestionNumber(commandLine, "--startAt", run.startAt);
      if (run.startAt < 1) run.startAt = 1;
    }
    if (commandLine.has("--stopAt")) {
      readQuestionNumber(commandLine, "--stopAt", run.stopAt);
      if (run.stopAt < run.startAt) run.stopAt = run.startAt;
    }
  }

  if (commandLine.isOn("--runOnlyOnce")) run.runOnlyOnce = true;
  run.studentsFile = commandLine.value("--students");
  run.cheaterReports = commandLine.has("--cheaterReports") && commandLine.value("--cheaterReports") != "0";

  settleRunModes(run);
  // "--mentalMode" implies "--retryOff" where the run stays in mental mode.
  if (run.mentalMode) run.retryMode = false;

  // "--terminal" selects the terminal unless its value is exactly "0".
  run.guiMode = !commandLine.has("--terminal") || commandLine.value("--terminal") == "0";
  return run;
}

void choosePassword(const CommandLine& commandLine, ExamInUse& exam) {
  // A password given is never empty (the command line refuses that).
  exam.currentPassword = commandLine.has("--password") ? commandLine.value("--password") : exam.defaultPassword;
}

void makeCurrentFile(ExamInUse& files, const std::string& file) {
  // A password-independent file's start hash is the password it opens with.
  // The loader says what is wrong with a file that does not open; one that
  // opens needs no word here.
  const std::string carriedHash = readIndependentKey(files, file, false);
  if (!carriedHash.empty()) files.currentPassword = carriedHash;
  files.currentFile = file;
}

int runProgram(int argc, char** argv) {
  const CommandLineParse parse = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  blankPasswords(parse.commandLine, argc, argv);
  if (!parse.error.empty()) {
    sayError(parse.error);
    return kUsageError;
  }
  // A school's values, or none: never the shipped ones in their place.
  std::string installationProblem;
  ExamInUse exam = installedExam(installationProblem);
  if (!installationProblem.empty()) {
    sayError(installationProblem);
    return EXIT_FAILURE;
  }
  // What the options file said, which the run's introduction repeats.
  std::string optionsNote;
  const CommandLine commandLine = withOptionsFile(
      parse.commandLine, optionsInFile(kOptionsFileName, readOptionsFile(kOptionsFileName, optionsNote), optionsNote));
  if (const std::string problem = usageProblem(commandLine); !problem.empty()) {
    sayError(problem);
    return kUsageError;
  }

  const RunSettings run = applyRunOptions(commandLine);
  choosePassword(commandLine, exam);
  // The clocks of the run's time stamps, its timing and its shuffles, handed
  // to all that reads them.
  const Clocks clocks = systemClocks();
  StudentsList classList;
  if (classListInUse(run)) loadStudents(classList, run.studentsFile, clocks);

  // The run's random source: the generated exercises and sheets and the CSV
  // export's model answers draw from it.
  RunRandom random(clocks);
  const DrawSource draw = random.source();

  if (const std::optional<int> status = runFileActions(commandLine, exam, draw)) return *status;
  switch (chosenCommand(commandLine)) {
    case ProgramCommand::kHelp:
      printHelp();
      return EXIT_SUCCESS;
    case ProgramCommand::kPrompt:
      printPrompt();
      return EXIT_SUCCESS;
    case ProgramCommand::kCisco:
      printCiscoIosScripts();
      return EXIT_SUCCESS;
    default:
      break;
  }

  if (!pickQuestionFile(commandLine, exam)) return EXIT_FAILURE;
  if (run.examMode) ignoreInterruptsDuringExam();
  // The terminal shows no pictures, but names one that cannot be read, as
  // the window does.
  const TerminalRun terminalRun = [](const LoadedExam& exam, RunTiming& timing, ExamRunState state) {
    return runExamInTerminal(exam, timing, std::move(state), pictureReadError, terminalKey);
  };
  const SessionEnd end =
      runExamSession(commandLine, run, std::move(exam), std::move(classList), optionsNote, clocks, draw,
                     windowCanOpen, runExamInWindow, terminalRun, showStopInWindow);
  // Only a report that exists in both forms can be sent.
  if (end.run.examMode && end.finalReport && end.finalReport->saved)
    std::printf("\n%s\n", kSendBothReports);
  // A final report written nowhere fails the run, for scripts, and so does a
  // failure that did not stop it.
  const bool reportLost = end.finalReport && !end.finalReport->saved;
  const int status = end.stopStatus.value_or(reportLost ? EXIT_FAILURE : EXIT_SUCCESS);
  return status == EXIT_SUCCESS && end.failed ? EXIT_FAILURE : status;
}

}  // namespace qm
