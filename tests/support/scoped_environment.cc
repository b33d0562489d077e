/*
 * Sets and unsets environment variables for one test and restores them when it ends. keep records
 * each name's value before its first change, and the destructor puts them back in reverse order.
 */
#include "support/scoped_environment.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace qmtest {

ScopedEnvironment::~ScopedEnvironment() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
  tzset();  // TZ may have been among them
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
  keep(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name) {
  keep(name);
  unsetenv(name.c_str());
}

void ScopedEnvironment::keep(const std::string& name) {
  // Only a name's first change is recorded, so later calls never overwrite the value it had before
  // the test.
  const bool kept = std::any_of(saved_.begin(), saved_.end(), [&](const auto& entry) { return entry.first == name; });
  if (kept) return;
  const char* value = std::getenv(name.c_str());
  // nullopt marks a variable that was absent, so the destructor unsets it instead of setting it
  // empty.
  saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

}  // namespace qmtest
