#include "config/option_tables.h"

namespace qm {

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
    for (const auto* list : {&booleanOptions(), &numericOptions(), &webUrlOptions()})
      for (const std::string& option : *list) map.emplace(option, option.substr(2));
    return map;
  }();
  return keys;
}

}  // namespace qm
