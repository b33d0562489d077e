// The run settings, a value that main makes from the command line and hands
// down (the load of a question file settles it with the file's [CONFIG]
// block); the web state and the session's texts that the load settles; and
// the exam in use as the installation settings start it (ExamInUse,
// config/exam_keys.h), which main makes and hands down. Everything here is
// read and written on the main thread, except where a field says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/exam_keys.h"

namespace qm {

inline constexpr std::string_view versionString = "1.10";
/// versionString as the number a question file's minVersion is compared with.
inline constexpr int versionNumber = 110;

struct RunSettings {
  bool examMode = false;
  bool mentalMode = false;
  bool writeReport = false;
  bool guiMode = false;  // main always sets it (on unless --terminal says otherwise)
  /// The window was asked for and cannot open here: the run is a terminal
  /// run from its first line, whatever guiMode and the file's block say.
  bool windowUnavailable = false;
  bool retryMode = true;
  bool shuffleQuestions = true;
  bool shuffleOptions = true;
  int32_t startAt = 1;
  int32_t stopAt = 99999;
  bool runOnlyOnce = false;
  /// The class list's file: the value "--students" has once the command line
  /// and the options file are read (a question file's block names none).
  /// Empty for a run without a class list.
  std::string studentsFile;
  /// "--cheaterReports" was given with any value but "0": an exam's window
  /// reports when the student leaves it.
  bool cheaterReports = false;
  /// The file's block names the "--terminal" entry, dashes and all, as
  /// exactly "1": the terminal lays out its flash cards and verdicts as that
  /// entry asks (session/config_entries.h). Set by the session on load.
  bool terminalEntryOne = false;
};

/// Whether the run shows itself in the program's window.
inline bool runsInWindow(const RunSettings& run) { return run.guiMode && !run.windowUnavailable; }

/// Whether the run has a class list: it takes turns, keeps the expected
/// answers off the screen and closes with the hi-scores; a list whose file
/// cannot be read is in use all the same, with no names.
inline bool classListInUse(const RunSettings& run) { return !run.studentsFile.empty(); }

/// The web login and upload state that the exam set-up settles, handed down
/// with the loaded exam. Upload threads take copies of what they need when
/// they start.
struct WebState {
  bool webAuthRequired = false;
  bool webAuthSucceeded = false;
  std::string webAuthUser;
  std::string webAuthUrl;
  std::string webGradeUrl;
  std::string webReportUrl;
};

/// Texts of the session: the start stamp of the temporary report name, and the
/// author and section title that the question file names. The load of the
/// exam settles them.
struct SessionTexts {
  std::string startStamp;
  std::string examAuthor;
  std::string sectionTitle;
};

/// Forgets the terminal's key set. Called at start-up; tests call it again to
/// start from a clean state.
void initGlobalState();

/// The exam in use as the installation settings start a run: their default
/// password (also the password in use), salt and marker, and the settings
/// file they come from; no file named yet. When the settings cannot be used,
/// `problem` receives one line naming the file and why, and the three values
/// are empty: the program stops on it before it reads or writes any file.
ExamInUse installedExam(std::string& problem);

}  // namespace qm
