/*
 * Builds the benchmarks' exam keys from the installation settings: the default password fills both
 * password fields, beside the salt and the marker, and a failed load leaves them empty.
 */
#include "installation_keys.h"

#include <string>

#include "config/installation_settings.h"

namespace qmbench {

qm::ExamInUse installationKeys() {
  std::string problem;
  const qm::InstallationSettings settings =
      qm::loadInstallationSettings(problem).value_or(qm::InstallationSettings{});
  qm::ExamInUse keys;
  keys.defaultPassword = settings.defaultPassword;
  keys.currentPassword = settings.defaultPassword;
  keys.passwordSalt = settings.passwordSalt;
  keys.independentMarker = settings.independentMarker;
  keys.settingsFile = qm::installationSettingsFile();
  return keys;
}

}  // namespace qmbench
