// The program-wide settings and exam-file strings.
//
// They are process-wide, as the whole program reads them, and are reached
// through these accessors only. main writes the run settings from the command
// line; afterwards the question file's [CONFIG] block, the session and the file
// commands change them. Everything here is read and written on the main thread,
// except where a field says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
};
RunSettings& runSettings();

/// Whether the run shows itself in the program's window.
inline bool runsInWindow(const RunSettings& run) { return run.guiMode && !run.windowUnavailable; }

/// Whether the run has a class list: it takes turns, keeps the expected
/// answers off the screen and closes with the hi-scores; a list whose file
/// cannot be read is in use all the same, with no names.
inline bool classListInUse(const RunSettings& run) { return !run.studentsFile.empty(); }

/// Passwords and names of the exam file in use. The three installation values
/// (defaultPassword, passwordSalt, independentMarker) come from the
/// installation settings file and are never printed.
struct ExamFileStrings {
  std::string defaultPassword;
  std::string currentPassword;
  std::string passwordSalt;
  std::string independentMarker;
  /// The installation settings file the three values were read from (or
  /// were to be read from), as messages name it.
  std::string settingsFile;
  std::string reportPassword;
  std::string currentFile;
  /// The exercise "--run" asks, when it asks one.
  std::string generatedExercise;
};
ExamFileStrings& examFiles();

/// What a run's reports are named after: currentFile, or, when no file is
/// run, the exercise "--run" asks (a name of nothing would hide the report
/// as a dot file).
inline const std::string& reportStem(const ExamFileStrings& files) {
  return files.currentFile.empty() ? files.generatedExercise : files.currentFile;
}

/// The web login and upload state set at exam set-up. Upload threads take
/// copies of what they need when they start.
struct WebState {
  bool webAuthRequired = false;
  bool webAuthSucceeded = false;
  std::string webAuthUser;
  std::string webAuthUrl;
  std::string webGradeUrl;
  std::string webReportUrl;
};
WebState& webState();

/// Texts of the session: the start stamp of the temporary report name, and the
/// author and section title that the question file names.
struct SessionTexts {
  std::string startStamp;
  std::string examAuthor;
  std::string sectionTitle;
};
SessionTexts& sessionTexts();

/// Builds every setting, string and built-in table with its start value (the
/// installation values from the installation settings file), and forgets the
/// options file's note and a noted run failure. Called at start-up; tests call it
/// again to start from a clean state.
void initGlobalState();

/// One line naming the installation settings file and why it cannot be used,
/// or empty when its values were read. Set by initGlobalState; the program
/// stops on it before it reads or writes any file.
const std::string& installationSettingsProblem();

}  // namespace qm
