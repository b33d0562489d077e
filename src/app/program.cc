#include "app/program.h"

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
#include "config/run_modes.h"
#include "config/settings.h"
#include "exercises/networking/ios_script_printer.h"
#include "gui/exam/gui_exam_runner.h"
#include "gui/image_manager.h"
#include "gui/video_start.h"
#include "security/independent_files.h"
#include "security/report_files.h"
#include "session/exam_session.h"
#include "session/students.h"
#include "terminal/console_questions.h"
#include "util/control_characters.h"
#include "util/files.h"
#include "util/interrupt.h"
#include "util/process_exit.h"
#include "util/text.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

// Takes the option's value when it is all digits and fits an int32.
void readQuestionNumber(const ArgumentMap& args, const std::string& key, int32_t& setting) {
  const std::string& value = optionValue(args, key);
  if (!isNumber(value) || value.size() > 10) return;
  const long long number = std::stoll(value);
  if (number <= std::numeric_limits<int32_t>::max()) setting = static_cast<int32_t>(number);
}

void printPrompt() {
  std::printf("What do you want to do? (QM v%.*s)\nType Quizmill --help for more info...\n",
              static_cast<int>(versionString.size()), versionString.data());
}

}  // namespace

void applyRunOptions(ArgumentMap& args) {
  RunSettings& run = runSettings();
  if (isOptionOn(args, "--examMode")) {
    run.examMode = true;
    run.writeReport = true;
  } else {
    run.writeReport = isOptionOn(args, "--writeReport");
  }
  if (isOptionOn(args, "--mentalMode")) run.mentalMode = true;
  if (isOptionOn(args, "--retryOff")) run.retryMode = false;
  if (isOptionOn(args, "--shuffleQuestionsOff")) run.shuffleQuestions = false;
  if (isOptionOn(args, "--shuffleOptionsOff")) run.shuffleOptions = false;

  ExamFileStrings& files = examFiles();
  const std::string& password = optionValue(args, "--password");
  files.currentPassword = password.empty() ? files.defaultPassword : password;

  if (!run.examMode) {
    if (args.contains("--startAt")) {
      readQuestionNumber(args, "--startAt", run.startAt);
      if (run.startAt < 1) run.startAt = 1;
    }
    if (args.contains("--stopAt")) {
      readQuestionNumber(args, "--stopAt", run.stopAt);
      if (run.stopAt < run.startAt) run.stopAt = run.startAt;
    }
  }

  if (isOptionOn(args, "--runOnlyOnce")) run.runOnlyOnce = true;
  run.studentsFile = optionValue(args, "--students");
  if (auto it = args.find("--removeRunOnlyOnceProtections"); it != args.end()) files.currentFile = it->second;

  settleRunModes(run);
  // "--mentalMode" implies "--retryOff" where the run stays in mental mode.
  if (run.mentalMode) run.retryMode = false;

  // A class list writes no report of its own: it marks reports on in the map
  // only, for the file commands, which write them on into the [CONFIG] block
  // they force. This run's writeReport was read above and stays as given.
  if (classListInUse(run)) args["--writeReport"] = std::string(1, '\x01');

  auto terminal = args.find("--terminal");
  run.guiMode = terminal == args.end() || terminal->second == "0";
}

void pickQuestionFile(const ArgumentMap& args) {
  ExamFileStrings& files = examFiles();
  // A password-independent file's start hash is the password only while that
  // file is the current one. The loader says what is wrong with a file that
  // does not open; one that opens needs no word here.
  const std::string givenPassword = files.currentPassword;
  const auto makeCurrent = [&](const std::string& file) {
    const std::string carriedHash = readIndependentKey(file, false);
    files.currentPassword = carriedHash.empty() ? givenPassword : carriedHash;
    files.currentFile = file;
  };
  // The exam named by "--removeRunOnlyOnceProtections" (applyRunOptions made
  // it current) starts as it would without the option: a password-independent
  // copy needs no password to run, only to have its markers removed.
  if (args.contains("--removeRunOnlyOnceProtections") && !files.currentFile.empty() && fileExists(files.currentFile))
    makeCurrent(files.currentFile);
  for (const auto& entry : args) {
    const std::string& key = entry.first;
    if (!fileExists(key)) continue;
    std::printf("QM: Reading file %s...\n", escapeControlCharacters(key).c_str());
    makeCurrent(key);
  }
}

int runProgram(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  // Every local user can read a process's argument list (ps): the password
  // leaves it as soon as it has been read.
  for (size_t word : valueWordPositions(words, "--password")) std::memset(argv[word + 1], ' ', words[word].size());
  // A school's values, or none: never the shipped ones in their place.
  if (const std::string& problem = installationSettingsProblem(); !problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return 1;
  }
  std::string optionsText = readOptionsFile(kOptionsFileName);
  dropUtf8ByteOrderMark(optionsText);  // else the first flag would not start with "--"
  BuiltArguments built = buildArgumentMap(words, optionsText);
  ArgumentMap& args = built.map;

  applyRunOptions(args);
  if (classListInUse(runSettings())) loadStudents(studentsList(), runSettings().studentsFile);

  if (const std::optional<int> status = runFileActions(args)) return *status;

  if (args.contains("--help")) {
    printHelp();
    return 0;
  }
  if (built.count == 0) {
    printPrompt();
    return 0;
  }
  if (args.contains("--cisco")) {
    printCiscoIosScripts();
    return 0;
  }

  pickQuestionFile(args);
  if (runSettings().examMode) ignoreInterruptsDuringExam();
  // The terminal shows no pictures, but names one that cannot be read, as
  // the window does.
  const TerminalRun terminalRun = [](const RunSettings& run, std::string report, int32_t questionCount,
                                     RunTiming& timing) {
    return runExamInTerminal(run, std::move(report), questionCount, timing, pictureReadError);
  };
  const SessionEnd end = runExamSession(args, windowCanOpen, runExamInWindow, terminalRun, showStopInWindow);
  // Only a report that exists in both forms can be sent.
  if (runSettings().examMode && end.finalReport && end.finalReport->saved)
    std::printf("\n%s\n", kSendBothReports);
  return exitStatusFor(end.stopStatus.value_or(EXIT_SUCCESS));
}

}  // namespace qm
