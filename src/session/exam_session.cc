#include "session/exam_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "exercises/programming/exercise_questions.h"
#include "questions/config_section.h"
#include "questions/csv_export.h"
#include "questions/orderly_stop_status.h"
#include "questions/question_file.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/run_once_markers.h"
#include "session/config_entries.h"
#include "session/run_timing.h"
#include "session/session_flags.h"
#include "session/students.h"
#include "session/uploads.h"
#include "session/web_login.h"
#include "util/clock_seeded_shuffle.h"
#include "util/control_characters.h"
#include "util/interrupt.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
// What stops a run, or warns of it, before the run shows its screen.
void printError(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// No file to run: what the program asks instead, an error where the run was
// to export or to remove protections. The stop's exit status.
int promptWhatToDo(const CommandLine& commandLine) {
  const int status = orderlyStopStatus(commandLine);
  const std::string prompt = "What do you want to do? (QM v" + std::string(versionString) + ")\n" +
                             "Type Quizmill --help for more info...\n";
  if (status == EXIT_SUCCESS)
    print(prompt);
  else
    printError(prompt);
  return status;
}

// Said when a run-only-once exam was run before. A first try cut short (a
// power cut, a crash) locks the student out just the same: only the teacher
// can let them in again.
constexpr const char* kAlreadyRun =
    "This exam has already been run, you can't run it again! If your first try was cut short, call the teacher, "
    "who can let you in again...\n";

// A run that was to show a window tells its student there too.
bool showsWindow(const RunSettings& run, const CommandLine& commandLine) {
  return run.guiMode && !run.windowUnavailable && !commandLine.has("--exportToCSV");
}

// The stop's exit status when the exam was already run. An export is no
// run: it neither looks at the markers nor leaves any.
std::optional<int> stopIfAlreadyRun(const CommandLine& commandLine, const RunSettings& run,
                                    const ExamFileNames& files, const WindowStop& windowStop) {
  if (!run.runOnlyOnce || commandLine.has("--exportToCSV") || !checkRunOnlyOnce(markerFolders(), files.currentFile))
    return std::nullopt;
  printError(kAlreadyRun);
  std::fflush(stderr);
  if (windowStop && showsWindow(run, commandLine)) windowStop(kAlreadyRun);
  return orderlyStopStatus(commandLine);
}

// A run whose window cannot open falls back to the terminal only where
// there is one to ask the questions in: one started from a desktop icon or a
// menu reads from nowhere, and would count every question as skipped.
bool terminalToFallBackTo() { return ::isatty(STDIN_FILENO) == 1; }

void sayNoWindowNoTerminal() {
  const std::string message = noWindowNoTerminalMessage();
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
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
// exam's password, the default password when none is given: true when the
// password was accepted. A refusal or a marker that stays is noted in
// `flags` (removalFailed), which fails the run's exit status, for scripts.
// What it said goes to `said`; an accepted removal is noted in `flags`.
bool removeProtections(const CommandLine& commandLine, const ExamInUse& files, SessionFlags& flags,
                       std::string& said) {
  const std::string& password =
      commandLine.has("--password") ? commandLine.value("--password") : files.defaultPassword;
  bool accepted = false;
  if (flags.passwordIndependentInput) {
    accepted = startHash(files, password) == flags.trailerStartHash;
  } else {
    std::string deciphered;
    accepted = decipherAndValidate(files, deciphered, files.currentFile, password, true, false);
  }
  if (!accepted) {
    printError("The protection files can't be removed as the password is wrong...\n");
    flags.removalFailed = true;
    return false;
  }
  std::vector<std::string> left, removed;
  flags.followsRemoval = true;
  if (removeRunOnlyOnceMarkers(markerFolders(), files.currentFile, &left, &removed))
    said += "The run only once file protections were removed...\n";
  said += removedMarkersLine(removed);
  for (const std::string& marker : left)
    said += "The protection file \"" + escapeControlCharacters(marker) + "\" couldn't be removed...\n";
  if (!left.empty()) flags.removalFailed = true;
  print(said);
  return true;
}

// Put where the run shows its introduction, before "Ready!".
void insertBeforeReady(std::string& intro, const std::string& lines) {
  constexpr std::string_view kReady = "\nReady!\n\n";
  const size_t at = intro.ends_with(kReady) ? intro.size() - kReady.size() : intro.size();
  intro.insert(at, lines);
}

// The lines the removal said, said again where the run shows its
// introduction (the terminal is cleared when the run starts), before
// "Ready!"; and, when the exam sends its results, that this run sends none.
void showRemoval(const WebState& web, std::string& intro, std::string said) {
  if (web.webAuthSucceeded && (!web.webGradeUrl.empty() || !web.webReportUrl.empty()))
    said += "This run follows the removal of the protections: it sends no grade and no report to the server...\n";
  insertBeforeReady(intro, "\n" + said);
}

// A wrong password removes nothing and the markers are then checked as on
// any run, so the option never opens an exam that was run. The stop's exit
// status when it was.
std::optional<int> handleRunOnlyOnceMarkers(const CommandLine& commandLine, LoadedExam& exam, SessionFlags& flags,
                                            const WindowStop& windowStop) {
  std::string said;
  if (commandLine.has("--removeRunOnlyOnceProtections") && removeProtections(commandLine, exam.files, flags, said)) {
    showRemoval(exam.web, exam.intro, said);
    return std::nullopt;
  }
  return stopIfAlreadyRun(commandLine, exam.run, exam.files, windowStop);
}

// The exam text of the current file of `files`, which is named, or nothing
// when it did not load (the loader has said why in one line). A note about the
// text, for the introduction, goes to the flags' fileNotes, its trailer to
// `flags`; whether its password opened it (LoadedExam::fileLoaded) to
// `fileLoaded`.
std::optional<std::string> loadExamText(const ExamInUse& files, SessionFlags& flags, std::string& why,
                                        bool& fileLoaded) {
  std::string text;
  const std::optional<QuestionTextSource> source = loadQuestionFileContent(files, text, &why);
  if (!source) return std::nullopt;
  fileLoaded = openedByItsPassword(*source);
  flags.trailerStartHash = readIndependentKey(files, files.currentFile, false);
  if (!flags.trailerStartHash.empty()) {
    flags.passwordIndependentInput = true;
    cutIndependentTrailer(text);
  }
  // A DOS editor's Ctrl+Z after the last line would read as one more line.
  dropEndOfFileMarks(text);
  // A file saved in a one-byte code page still runs (files enciphered from
  // one earlier keep working), but its accented letters never match.
  if (const size_t line = firstLineNotUtf8(text)) flags.fileNotes += notUtf8Line(files.currentFile, line);
  return text;
}

// The password of the exam's reports (exam.files.reportPassword), from the
// file's block, as the exam was loaded. The block's report password was made
// under the settings that enciphered the exam: opened with the exam's
// password here, or through a trailer that opens here, those are this
// machine's; opened with the start hash given for a password, nothing tells,
// and the student is told whose password and settings the encrypted report
// needs.
void setReportPassword(LoadedExam& exam, const SessionFlags& flags) {
  ExamInUse& files = exam.files;
  const auto& settings = exam.config;
  auto it = settings.find("reportPassword");
  if (it != settings.end() && !it->second.empty()) {
    files.reportPassword = it->second;
    if (!exam.fileLoaded && !flags.passwordIndependentInput)
      insertBeforeReady(exam.intro,
                        "\nThis exam was started with its start hash: its encrypted report opens with the exam's "
                        "password only where the installation settings are those the exam was encrypted under...\n");
  } else {
    files.reportPassword = reportPasswordFor(files, files.defaultPassword);
  }
}

// What the engine's run starts from: the class list, the start stamp that
// the exam's set-up took, where the results go, the run's clocks, and the
// exam in use, whose keys and names its reports take.
ExamRunState engineRunState(const LoadedExam& exam, const SessionFlags& flags, StudentsList classList,
                            const Clocks& clocks) {
  return ExamRunState{.classList = std::move(classList),
                      .startStamp = exam.texts.startStamp,
                      .uploads = {.web = exam.web, .followsRemoval = flags.followsRemoval},
                      .clocks = clocks,
                      .files = exam.files};
}

}  // namespace

std::string noWindowNoTerminalMessage() {
  const char* display = std::getenv("DISPLAY");
  const std::string where = display != nullptr && *display != '\0'
                                ? "on the display \"" + escapeControlCharacters(display) + "\""
                                : "(no display is set)";
  return "The exam can't start: its window couldn't open " + where +
         " and standard input is not a terminal to ask the questions in. Nothing was asked, no report was "
         "written and no grade was sent...\n";
}

std::optional<int> prepareExam(const CommandLine& commandLine, RunSettings run, ExamInUse files,
                               const StudentsList& classList, const std::string& optionsNote, LoadedExam& exam,
                               SessionFlags& flags, const Clocks& clocks, const DrawSource& draw,
                               const WindowCheck& windowCanOpen, const WindowStop& windowStop) {
  flags = SessionFlags{};
  // "--print" shows generated exercises and ends; "--run" asks them.
  GeneratedExercises generated = generateRequestedExercises(commandLine, draw);
  if (generated.printRequested) {
    printGeneratedExercises(generated.text);
    return EXIT_SUCCESS;
  }

  std::string& notes = flags.fileNotes;
  notes = classList.note;
  std::string examText = std::move(generated.text);
  files.generatedExercise = generated.exerciseId;
  bool fileLoaded = false;
  if (examText.empty()) {
    if (files.currentFile.empty()) return promptWhatToDo(commandLine);
    std::string why;
    std::optional<std::string> loaded = loadExamText(files, flags, why, fileLoaded);
    if (!loaded) {
      // A run that was to show a window may have no terminal to say it in.
      if (windowStop && showsWindow(run, commandLine) && (!windowCanOpen || windowCanOpen())) {
        std::fflush(stdout);
        windowStop(why);
      }
      // Nothing of a file that did not open is run; a request to remove its
      // protections is still answered.
      std::string said;
      if (commandLine.has("--removeRunOnlyOnceProtections")) removeProtections(commandLine, files, flags, said);
      return orderlyStopStatus(commandLine);
    }
    examText = std::move(*loaded);
  }
  // What is wrong with the run's files goes where the student and the report
  // see it: the terminal is cleared when the run starts.
  std::string intro = optionsNote;
  intro += notes;
  intro += "Loading...\n";
  // Known before the questions are read, so that the terminal run that takes
  // the window's place reads as one from its first line.
  if (run.guiMode && windowCanOpen && !commandLine.has("--exportToCSV") && !windowCanOpen()) {
    run.windowUnavailable = true;
    // Before the file's block is applied: no login, no marker of a run.
    if (!terminalToFallBackTo()) {
      sayNoWindowNoTerminal();
      return EXIT_FAILURE;
    }
  }
  ParseOptions options;
  // The export hands the texts on as the teacher wrote them.
  options.foldAccents = !commandLine.has("--exportToCSV");
  options.clocks = clocks;
  std::string loginSaid;
  exam = loadQuestionText(options, commandLine, run, files, std::move(examText), std::move(intro),
                          webLogin({}, &loginSaid));
  exam.files = std::move(files);
  exam.fileLoaded = fileLoaded;
  exam.run.terminalEntryOne = terminalEntryIsOne(exam.config);
  if (std::optional<int> stop = orderlyStopOf(exam.outcome, commandLine)) {
    // The student at the window sees why the exam did not start there.
    if (showsWindow(exam.run, commandLine) && windowStop && !loginSaid.empty() && !exam.web.webAuthSucceeded) {
      std::fflush(stdout);
      windowStop(loginSaid);
    }
    return stop;
  }

  // A report the server does not take is kept as a final report.
  if (exam.run.writeReport || !exam.web.webReportUrl.empty()) setReportPassword(exam, flags);
  return handleRunOnlyOnceMarkers(commandLine, exam, flags, windowStop);
}

namespace {

// The session of runExamSession, which learns what it learns of the exam in
// `flags`.
SessionEnd runSessionLearning(const CommandLine& commandLine, const RunSettings& commandLineRun, ExamInUse files,
                              StudentsList classList, const std::string& optionsNote, const Clocks& clocks,
                              const DrawSource& draw, const WindowCheck& windowCanOpen, const WindowRun& windowRun,
                              const TerminalRun& terminalRun, const WindowStop& windowStop, SessionFlags& flags) {
  LoadedExam exam;
  exam.run = commandLineRun;
  if (std::optional<int> stop = prepareExam(commandLine, commandLineRun, std::move(files), classList, optionsNote,
                                            exam, flags, clocks, draw, windowCanOpen, windowStop))
    return {.stopStatus = stop, .run = exam.run};
  // Once the protections went, the removal did its work.
  if (exam.questionCount == 0)
    return {.stopStatus = flags.followsRemoval && !commandLine.has("--exportToCSV")
                              ? EXIT_SUCCESS
                              : orderlyStopStatus(commandLine),
            .run = exam.run};

  RunSettings& run = exam.run;
  // An exam forced by the file's block is known only now; from here on
  // Ctrl+C and Ctrl+\ do nothing, in the window as in the terminal.
  if (run.examMode) ignoreInterruptsDuringExam();
  if (run.shuffleQuestions && !exam.questions.empty()) clockSeededShuffle(exam.questions, clocks);
  RunTiming timing;
  timing.start = clocks.steadyNanoseconds();

  // No introduction is shown: what is wrong with the files is said here.
  if (commandLine.has("--exportToCSV")) printError(flags.fileNotes);
  if (std::optional<int> status = exportQuestionsToCsv(exam, commandLine, clocks, draw))
    return {.stopStatus = status, .run = run};

  if (run.guiMode) {
    if (!run.windowUnavailable) {
      std::fflush(stdout);
      printError("Launching the GUI interface...\n");
      WindowRunEnd end = windowRun(exam, timing, engineRunState(exam, flags, classList, clocks));
      if (end.ran) {
        // The window run wrote its report and started its uploads.
        const bool keptReportLost = endUploads() || end.keptReportLost;
        return {.finalReport = std::move(end.finalReport), .run = run, .failed = keptReportLost};
      }
    }
    if (!terminalToFallBackTo()) {
      // Nothing was asked: the markers this run made go again, so that the
      // student can start the exam once there is a window.
      if (run.runOnlyOnce && !commandLine.has("--removeRunOnlyOnceProtections"))
        removeRunOnlyOnceMarkers(markerFolders(), exam.files.currentFile);
      std::fputs("\n", stdout);  // after the window's own line
      sayNoWindowNoTerminal();
      return {.stopStatus = EXIT_FAILURE, .run = run};
    }
    // From here on the run is laid out as any terminal run, which says first
    // that the window failed.
    run.windowUnavailable = true;
    run.guiMode = false;
  } else {
    // The file's block asked for the terminal: no window was asked for.
    run.windowUnavailable = false;
  }

  // The report begins with the introduction, which the terminal run shows.
  std::optional<FinalReport> finalReport =
      terminalRun(exam, timing, engineRunState(exam, flags, std::move(classList), clocks));
  const bool keptReportLost = endUploads(finalReport ? finalReport->said : std::string());
  return {.finalReport = std::move(finalReport), .run = run, .failed = keptReportLost};
}

}  // namespace

SessionEnd runExamSession(const CommandLine& commandLine, const RunSettings& run, ExamInUse files,
                          StudentsList classList, const std::string& optionsNote, const Clocks& clocks,
                          const DrawSource& draw, const WindowCheck& windowCanOpen, const WindowRun& windowRun,
                          const TerminalRun& terminalRun, const WindowStop& windowStop) {
  SessionFlags flags;
  SessionEnd end = runSessionLearning(commandLine, run, std::move(files), std::move(classList), optionsNote, clocks,
                                      draw, windowCanOpen, windowRun, terminalRun, windowStop, flags);
  // Protections that could not be removed fail the run however it ends.
  end.failed = end.failed || flags.removalFailed;
  return end;
}

}  // namespace qm
