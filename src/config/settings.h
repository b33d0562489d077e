// The run settings, a value that main makes from the command line and hands
// down (the load of a question file settles it with the file's [CONFIG]
// block), and the web state and the session's texts that the load settles;
// and the one process-wide place not yet handed down as a value: the exam in
// use with its keys (ExamInUse, config/exam_keys.h), reached through its
// accessor only. Everything here
// is read and written on the main thread, except where a field says otherwise.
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

/// The exam in use (its keys and file names) as the process holds it until it
/// is handed down as a value.
ExamInUse& examFiles();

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

/// Builds every setting, string and built-in table with its start value (the
/// installation values from the installation settings file), and forgets a
/// noted run failure. Called at start-up; tests call it again to start from a
/// clean state.
void initGlobalState();

/// One line naming the installation settings file and why it cannot be used,
/// or empty when its values were read. Set by initGlobalState; the program
/// stops on it before it reads or writes any file.
const std::string& installationSettingsProblem();

}  // namespace qm
