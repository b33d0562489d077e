#include "config/settings.h"

#include "config/installation_settings.h"
#include "util/process_exit.h"
#include "util/terminal_charset.h"

namespace qm {

ExamInUse& examFiles() {
  static ExamInUse exam;
  return exam;
}

namespace {

std::string& installationProblem() {
  static std::string problem;
  return problem;
}

}  // namespace

const std::string& installationSettingsProblem() { return installationProblem(); }

void initGlobalState() {
  clearRunFailure();
  forgetTheKeysSet();

  installationProblem().clear();
  const InstallationSettings installation =
      loadInstallationSettings(installationProblem()).value_or(InstallationSettings{});
  ExamInUse& files = examFiles();
  files = ExamInUse{};
  files.defaultPassword = installation.defaultPassword;
  files.currentPassword = installation.defaultPassword;
  files.passwordSalt = installation.passwordSalt;
  files.independentMarker = installation.independentMarker;
  files.settingsFile = installationSettingsFile();
}

}  // namespace qm
