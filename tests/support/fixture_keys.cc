/*
 * Parses the fixture's installation settings into one shared ExamInUse, where the default password
 * also serves as the current one.
 */
#include "support/fixture_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/installation_settings.h"
#include "support/process.h"
#include "util/files.h"

namespace qmtest {

namespace {

qm::ExamInUse readFixtureKeys() {
  std::string why;
  const std::optional<qm::InstallationSettings> settings =
      qm::parseInstallationSettings(qm::readFileToString(fixtureSettingsFile()), why);
  EXPECT_TRUE(settings.has_value()) << why;
  qm::ExamInUse keys;
  // If parsing fails, the test is marked failed, but the keys still carry the settings file path.
  if (settings) {
    keys.defaultPassword = settings->defaultPassword;
    keys.currentPassword = settings->defaultPassword;
    keys.passwordSalt = settings->passwordSalt;
    keys.independentMarker = settings->independentMarker;
  }
  keys.settingsFile = fixtureSettingsFile();
  return keys;
}

}  // namespace

const qm::ExamInUse& fixtureKeys() {
  // Built on the first call only; later calls return the same object.
  static const qm::ExamInUse keys = readFixtureKeys();
  return keys;
}

}  // namespace qmtest
