#include "session/exam_session.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/options_file.h"
#include "config/settings.h"
#include "exercises/programming/exercise_questions.h"
#include "questions/config_section.h"
#include "questions/csv_export.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/run_once_markers.h"
#include "session/run_timing.h"
#include "session/session_flags.h"
#include "session/students.h"
#include "session/uploads.h"
#include "session/web_login.h"
#include "util/clock.h"
#include "util/clock_seeded_shuffle.h"
#include "util/control_characters.h"
#include "util/interrupt.h"
#include "util/process_exit.h"
#include "util/screen.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// No file to run: what the program asks instead. The stop's exit status.
int promptWhatToDo(const ArgumentMap& args) {
  print("What do you want to do? (QM v" + std::string(versionString) + ")\n");
  print("Type Quizmill --help for more info...\n");
  return orderlyStopStatus(args);
}

// The stop's exit status when the exam was already run.
std::optional<int> stopIfAlreadyRun(const ArgumentMap& args) {
  if (!runSettings().runOnlyOnce || !checkRunOnlyOnce()) return std::nullopt;
  print("This exam has already been run, you can't run it again!\n");
  return orderlyStopStatus(args);
}

// The markers that went, or that none was there: the markers of another
// account (a student's in her own home) are out of this run's reach.
std::string removedMarkersLine(const std::vector<std::string>& removed) {
  if (removed.empty()) return "No protection file was found to remove...\n";
  std::string line = "Protection files removed:";
  for (const std::string& marker : removed) line += " \"" + escapeControlCharacters(marker) + "\"";
  return line + "...\n";
}

// "--removeRunOnlyOnceProtections" removes the markers for whoever knows the
// exam's password: true when the password was accepted. A refusal or a
// marker that stays fails the run's exit status, for scripts. What it said
// goes to `said`.
bool removeProtections(const ArgumentMap& args, std::string& said) {
  const std::string& password = optionValue(args, "--password");
  const SessionFlags& flags = sessionFlags();
  bool accepted = false;
  if (flags.passwordIndependentInput) {
    accepted = startHash(password) == flags.trailerStartHash;
  } else {
    std::string deciphered;
    accepted = decipherAndValidate(deciphered, examFiles().currentFile, password, true, false);
  }
  if (!accepted) {
    print("The protection files can't be removed as the password is wrong...\n");
    noteRunFailure();
    return false;
  }
  std::vector<std::string> left, removed;
  sessionFlags().followsRemoval = true;
  if (removeRunOnlyOnceMarkers(&left, &removed)) said += "The run only once file protections were removed...\n";
  said += removedMarkersLine(removed);
  for (const std::string& marker : left)
    said += "The protection file \"" + escapeControlCharacters(marker) + "\" couldn't be removed...\n";
  if (!left.empty()) noteRunFailure();
  print(said);
  return true;
}

// The lines the removal said, said again where the run shows its
// introduction (the terminal is cleared when the run starts), before
// "Ready!"; and, when the exam sends its results, that this run sends none.
void showRemoval(std::string& intro, std::string said) {
  const WebState& web = webState();
  if (web.webAuthSucceeded && (!web.webGradeUrl.empty() || !web.webReportUrl.empty()))
    said += "This run follows the removal of the protections: it sends no grade and no report to the server...\n";
  constexpr std::string_view kReady = "\nReady!\n\n";
  const size_t at = intro.ends_with(kReady) ? intro.size() - kReady.size() : intro.size();
  intro.insert(at, "\n" + said);
}

// A wrong password removes nothing and the markers are then checked as on
// any run, so the option never opens an exam that was run. The stop's exit
// status when it was.
std::optional<int> handleRunOnlyOnceMarkers(const ArgumentMap& args, std::string& intro) {
  std::string said;
  if (args.contains("--removeRunOnlyOnceProtections") && removeProtections(args, said)) {
    showRemoval(intro, said);
    return std::nullopt;
  }
  return stopIfAlreadyRun(args);
}

// The exam text of the current file, which is named, or nothing when it did
// not load (the loader has said why in one line). A note about the text, for
// the introduction, goes to `notes`.
std::optional<std::string> loadExamText(std::string& notes) {
  const ExamFileStrings& files = examFiles();
  std::string text;
  if (!loadQuestionFileContent(text)) return std::nullopt;
  SessionFlags& flags = sessionFlags();
  flags.trailerStartHash = readIndependentKey(files.currentFile, false);
  if (!flags.trailerStartHash.empty()) {
    flags.passwordIndependentInput = true;
    cutIndependentTrailer(text);
  }
  // A DOS editor's Ctrl+Z after the last line would read as one more line.
  dropEndOfFileMarks(text);
  // A file saved in a one-byte code page still runs (files enciphered from
  // one earlier keep working), but its accented letters never match.
  if (const size_t line = firstLineNotUtf8(text)) notes += notUtf8Line(files.currentFile, line);
  return text;
}

// From the file's block, which the load copied into loadedConfig().
void setReportPassword() {
  ExamFileStrings& files = examFiles();
  const auto& settings = loadedConfig();
  auto it = settings.find("reportPassword");
  if (it != settings.end() && !it->second.empty())
    files.reportPassword = it->second;
  else
    files.reportPassword = reportPasswordFor(files.defaultPassword);
}

}  // namespace

std::optional<int> prepareExam(ArgumentMap& args, int32_t& questionCount, std::string& intro,
                               const WindowCheck& windowCanOpen, const WindowStop& windowStop) {
  sessionFlags() = SessionFlags{};
  // "--print" shows generated exercises and ends; "--run" asks them.
  GeneratedExercises generated = generateRequestedExercises(args);
  if (generated.printRequested) {
    printGeneratedExercises(generated.text);
    return EXIT_SUCCESS;
  }
  RunSettings& run = runSettings();

  std::string& notes = sessionFlags().fileNotes;
  notes = studentsList().note;
  std::string examText = std::move(generated.text);
  examFiles().generatedExercise = generated.exerciseId;
  if (examText.empty()) {
    if (examFiles().currentFile.empty()) return promptWhatToDo(args);
    std::optional<std::string> loaded = loadExamText(notes);
    if (!loaded) {
      // Nothing of a file that did not open is run; a request to remove its
      // protections is still answered.
      std::string said;
      if (args.contains("--removeRunOnlyOnceProtections")) removeProtections(args, said);
      return orderlyStopStatus(args);
    }
    examText = std::move(*loaded);
  }
  // What is wrong with the run's files goes where the student and the report
  // see it: the terminal is cleared when the run starts.
  intro += optionsFileNote();
  intro += notes;
  intro += "Loading...\n";
  // Known before the questions are read, so that the terminal run that takes
  // the window's place reads as one from its first line.
  if (run.guiMode && windowCanOpen && !args.contains("--exportToCSV") && !windowCanOpen())
    run.windowUnavailable = true;
  ParseRecord record;
  // The export hands the texts on as the teacher wrote them.
  record.foldAccents = !args.contains("--exportToCSV");
  std::string loginSaid;
  if (std::optional<int> stop = loadQuestionTextOrStop(record, args, std::move(examText), intro, questionCount,
                                                       webLogin({}, &loginSaid))) {
    // The student at the window sees why the exam did not start there.
    const bool windowRun = run.guiMode && !run.windowUnavailable && !args.contains("--exportToCSV");
    if (windowRun && windowStop && !loginSaid.empty() && !webState().webAuthSucceeded) {
      std::fflush(stdout);
      windowStop(loginSaid);
    }
    return stop;
  }

  // A report the server does not take is kept as a final report.
  if (run.writeReport || !webState().webReportUrl.empty()) setReportPassword();
  return handleRunOnlyOnceMarkers(args, intro);
}

SessionEnd runExamSession(ArgumentMap& args, const WindowCheck& windowCanOpen, const WindowRun& windowRun,
                          const TerminalRun& terminalRun, const WindowStop& windowStop) {
  std::string intro;
  int32_t questionCount = 0;
  if (std::optional<int> stop = prepareExam(args, questionCount, intro, windowCanOpen, windowStop))
    return {.stopStatus = stop};
  // Once the protections went, the removal did its work.
  if (questionCount == 0)
    return {.stopStatus = sessionFlags().followsRemoval && !args.contains("--exportToCSV") ? EXIT_SUCCESS
                                                                                            : orderlyStopStatus(args)};

  RunSettings& run = runSettings();
  // An exam forced by the file's block is known only now; from here on
  // Ctrl+C and Ctrl+\ do nothing, in the window as in the terminal.
  if (run.examMode) ignoreInterruptsDuringExam();
  if (run.shuffleQuestions && !questionList().empty()) clockSeededShuffle(questionList());
  RunTiming timing;
  timing.start = steadyNanoseconds();

  auto cheater = args.find("--cheaterReports");
  sessionFlags().cheaterReports = cheater != args.end() && cheater->second != "0";
  if (args.contains("--exportToCSV")) print(sessionFlags().fileNotes);  // no introduction is shown
  if (std::optional<int> status = exportQuestionsToCsv(args)) return {.stopStatus = status};

  bool guiFailed = false;
  if (run.guiMode) {
    if (!run.windowUnavailable) {
      print("Launching the GUI interface...\n");
      std::fflush(stdout);
      WindowRunEnd end = windowRun(run, intro, questionCount, timing);
      if (end.ran) {
        // The window run wrote its report and started its uploads.
        endUploads();
        return {.finalReport = std::move(end.finalReport)};
      }
    }
    guiFailed = true;
    // From here on the run is laid out as any terminal run.
    run.guiMode = false;
  }

  clearScreen();
  clearScrollback();
  if (guiFailed) print("GUI failed, now in text mode...\n");
  print(intro);
  // The report begins with the introduction.
  std::optional<FinalReport> finalReport = terminalRun(run, intro, questionCount, timing);
  endUploads(finalReport ? finalReport->said : std::string());
  return {.finalReport = std::move(finalReport)};
}

}  // namespace qm
