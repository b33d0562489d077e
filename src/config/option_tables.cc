/*
 * Fixed option tables, each a function-local static built on first use and returned by reference.
 * knownOptions is the full list that findKnownOption searches by name. The boolean, numeric and
 * web-URL lists hold the run options copied into a [CONFIG] block, and optionConfigKeys joins them
 * into one map from option to block key.
 */
#include "config/option_tables.h"

namespace qm {

const std::vector<KnownOption>& knownOptions() {
  using enum OptionKind;
  // No name appears twice in this list, so the first match findKnownOption returns is the only
  // one.
  static const std::vector<KnownOption> options = {
      // Run settings.
      {"--examMode", kSwitch},
      {"--mentalMode", kSwitch},
      {"--writeReport", kSwitch},
      {"--retryOff", kSwitch},
      {"--shuffleQuestionsOff", kSwitch},
      {"--shuffleOptionsOff", kSwitch},
      {"--terminal", kSwitch},
      {"--runOnlyOnce", kSwitch},
      {"--cheaterReports", kSwitch},
      {"--startAt", kValue},
      {"--stopAt", kValue},
      {"--password", kValue},
      {"--students", kValue},
      {"--webAuthUser", kValue},
      {"--removeRunOnlyOnceProtections", kValue},
      {"--exportToCSV", kOptionalValue},
      {"--csvPadding", kValue},
      {"--csvOptionsStartOn", kOptionalNumber},
      // File commands and what they write.
      {"--encryptFile", kValue},
      {"--decryptFile", kValue},
      {"--forceArguments", kValue},
      {"--makePasswordIndependent", kValue},
      {"--notDecryptable", kSwitch},
      {"--showFullHash", kFlag},
      {"--minVersion", kValue},
      {"--webAuthUrl", kValue},
      {"--webGradeUrl", kValue},
      {"--webReportUrl", kValue},
      // Exercises, the help and the laboratory scripts.
      {"--run", kValue},
      {"--print", kValue},
      {"--progLang", kValue},
      {"--createFilePermissions", kFlag},
      {"--askMasks", kFlag},
      {"--hardQuestions", kFlag},
      {"--movingFolders", kFlag},
      {"--folderChallenge", kFlag},
      {"--cisco", kFlag},
      {"--help", kFlag},
      {"-q", kValue},
      {"-o", kValue},
      {"-n", kValue},
  };
  return options;
}

// A linear walk over the 41 entries. The match is exact and case-sensitive, so "--ExamMode" or
// "--examMode=1" gives nullptr.
const KnownOption* findKnownOption(std::string_view name) {
  for (const KnownOption& option : knownOptions())
    if (option.name == name) return &option;
  return nullptr;
}

// Every name here is a kSwitch in knownOptions, though not every switch is here:
// "--cheaterReports" gets no [CONFIG] key.
const std::vector<std::string>& booleanOptions() {
  static const std::vector<std::string> options = {
      "--terminal",   "--shuffleQuestionsOff", "--shuffleOptionsOff", "--examMode",   "--mentalMode",
      "--retryOff",   "--notDecryptable",      "--writeReport",       "--runOnlyOnce"};
  return options;
}

const std::vector<std::string>& numericOptions() {
  static const std::vector<std::string> options = {"--startAt", "--stopAt", "--minVersion"};
  return options;
}

const std::vector<std::string>& webUrlOptions() {
  static const std::vector<std::string> options = {"--webAuthUrl", "--webGradeUrl", "--webReportUrl"};
  return options;
}

const std::unordered_map<std::string, std::string>& optionConfigKeys() {
  static const std::unordered_map<std::string, std::string> keys = [] {
    std::unordered_map<std::string, std::string> map;
    // The three lists share no name, so emplace adds each option once: 9 + 3 + 3 gives the 15
    // pairs, for example "--startAt" -> "startAt".
    for (const auto* list : {&booleanOptions(), &numericOptions(), &webUrlOptions()})
      for (const std::string& option : *list) map.emplace(option, option.substr(2));
    return map;
  }();
  return keys;
}

}  // namespace qm
