/*
 * Resets the terminal's key set and starts the exam in use from the installation settings.
 */
#include "config/settings.h"

#include "config/installation_settings.h"
#include "util/terminal_charset.h"

namespace qm {

void initGlobalState() { forgetTheKeysSet(); }

ExamInUse installedExam(std::string& problem) {
  problem.clear();
  // On a failed load, default settings fill the exam while problem keeps the reason; settingsFile
  // is set either way.
  const InstallationSettings installation = loadInstallationSettings(problem).value_or(InstallationSettings{});
  ExamInUse exam;
  exam.defaultPassword = installation.defaultPassword;
  exam.currentPassword = installation.defaultPassword;
  exam.passwordSalt = installation.passwordSalt;
  exam.independentMarker = installation.independentMarker;
  exam.settingsFile = installationSettingsFile();
  return exam;
}

}  // namespace qm
