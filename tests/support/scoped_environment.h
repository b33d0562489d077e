// Environment variables changed for as long as one test runs. The variables
// are the test process's own, and the programs a test starts inherit them:
// each goes back to its value (or its absence) from before the first change
// when the object goes, however the test ended. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  /// Sets `name` to `value` until this object goes.
  void set(const std::string& name, const std::string& value);
  /// Removes `name` until this object goes.
  void unset(const std::string& name);

 private:
  void keep(const std::string& name);

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace qmtest
