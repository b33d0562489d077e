#include "session/config_entries.h"

#include "questions/config_section.h"

namespace qm {

namespace {
const std::string* entry(const char* key) {
  const auto& config = loadedConfig();
  auto it = config.find(key);
  return it == config.end() ? nullptr : &it->second;
}
}  // namespace

bool terminalEntryIsOne() {
  const std::string* value = entry("--terminal");
  return value && *value == "1";
}

}  // namespace qm
