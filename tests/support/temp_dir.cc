/*
 * Makes a unique folder under the system's temporary folder and deletes it, with its contents, on
 * destruction; file and write build paths inside it, while entryCount and namesIn report what a
 * folder holds.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qmtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quizmill-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, which is why pattern is a writable string passed through
  // data().
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // All errors are ignored so that cleanup goes as far as it can.
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them writable first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& content) const {
  std::string path = file(name);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the path is returned; a failed write is not reported.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

size_t TempDir::entryCount() const {
  const std::filesystem::directory_iterator entries(path_);
  // Counts direct entries only; with no error code, a missing folder throws.
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted before tests compare them.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qmtest
