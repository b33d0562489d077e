// The secrets a run enciphers and deciphers with, and the names of the exam
// file in use, as values handed to whatever needs them (security/ reads no
// other). The secrets are never printed or logged.
#pragma once

#include <string>

namespace qm {

/// The passwords, the salt and the password-independent marker of a run. The
/// three installation values (defaultPassword, passwordSalt,
/// independentMarker) come from the installation settings file.
struct ExamKeys {
  std::string defaultPassword;
  /// The password the exam file opens under (defaultPassword unless another
  /// was given).
  std::string currentPassword;
  std::string passwordSalt;
  std::string independentMarker;
  /// The installation settings file the three values were read from (or
  /// were to be read from), as messages name it: the one value here that is
  /// no secret.
  std::string settingsFile;
  /// The password the run's reports are enciphered under.
  std::string reportPassword;
};

/// The exam file in use, which the run's reports and run-only-once markers
/// are named after.
struct ExamFileNames {
  std::string currentFile;
  /// The exercise "--run" asks, when it asks one.
  std::string generatedExercise;
};

/// The exam in use: its keys and its file's names.
struct ExamInUse : ExamKeys, ExamFileNames {};

/// What a run's reports are named after: currentFile, or, when no file is
/// run, the exercise "--run" asks (a name of nothing would hide the report
/// as a dot file).
inline const std::string& reportStem(const ExamFileNames& names) {
  return names.currentFile.empty() ? names.generatedExercise : names.currentFile;
}

}  // namespace qm
