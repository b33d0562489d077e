// A fresh folder for one test, removed with everything in it afterwards;
// and what a folder holds, as tests list it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qmtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// path() + "/" + name
  std::string file(const std::string& name) const;
  /// Writes `content` to file(name) and returns that path.
  std::string write(const std::string& name, const std::string& content) const;
  /// How many files and folders the folder itself holds (a temporary file
  /// left behind shows here).
  size_t entryCount() const;

 private:
  std::string path_;
};

/// The names of what `folder` holds, sorted.
std::vector<std::string> namesIn(const std::string& folder);

}  // namespace qmtest
