#include "config/settings.h"

#include "config/color_themes.h"
#include "config/gui_tables.h"
#include "config/installation_settings.h"
#include "config/report_place.h"

namespace qm {

RunSettings& runSettings() {
  static RunSettings settings;
  return settings;
}

ExamFileStrings& examFiles() {
  static ExamFileStrings strings;
  return strings;
}

WebState& webState() {
  static WebState state;
  return state;
}

SessionTexts& sessionTexts() {
  static SessionTexts texts;
  return texts;
}

void initGlobalState() {
  runSettings() = RunSettings{};
  webState() = WebState{};
  sessionTexts() = SessionTexts{};
  reportPlace() = ReportPlace{};

  const InstallationSettings installation = loadInstallationSettings();
  ExamFileStrings& files = examFiles();
  files = ExamFileStrings{};
  files.defaultPassword = installation.defaultPassword;
  files.currentPassword = installation.defaultPassword;
  files.passwordSalt = installation.passwordSalt;
  files.independentMarker = installation.independentMarker;

  initColorThemes();
  initGuiTables();
}

}  // namespace qm
