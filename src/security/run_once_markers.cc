#include "security/run_once_markers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/settings.h"
#include "security/sha256.h"

namespace qm {

namespace {

std::optional<MarkerFolders>& testFolders() {
  static std::optional<MarkerFolders> folders;
  return folders;
}

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

void ensureFolder(const std::string& path) {
  if (DIR* folder = ::opendir(path.c_str())) {
    ::closedir(folder);
    return;
  }
  ::mkdir(path.c_str(), 0744);  // a failure only means fewer markers
}

void createMarker(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace

MarkerFolders markerFolders() {
  if (testFolders()) return *testFolders();
  MarkerFolders folders;
  const char* home = std::getenv("HOME");
  if (home && *home) folders.home = home;
  return folders;
}

void setMarkerFoldersForTests(std::optional<MarkerFolders> folders) { testFolders() = std::move(folders); }

std::vector<std::string> runOnlyOnceMarkerPaths(const MarkerFolders& folders, const std::string& file) {
  const std::string hash = sha256Hex(file);
  std::vector<std::string> paths;
  if (folders.home) paths.push_back(*folders.home + "/.config/.qm/" + file + ".pid");
  paths.push_back(folders.run + hash.substr(0, 24) + ".pid");
  paths.push_back(folders.tmp + hash.substr(40, 24) + ".pid");
  return paths;
}

bool checkRunOnlyOnce() {
  const MarkerFolders folders = markerFolders();
  if (folders.home) {
    ensureFolder(*folders.home + "/.config/");
    ensureFolder(*folders.home + "/.config/.qm/");
  }
  for (const std::string& marker : runOnlyOnceMarkerPaths(folders, examFiles().currentFile)) {
    if (pathExists(marker)) return true;
    createMarker(marker);
  }
  return false;
}

bool removeRunOnlyOnceMarkers() {
  bool removed = true;
  for (const std::string& marker : runOnlyOnceMarkerPaths(markerFolders(), examFiles().currentFile))
    if (pathExists(marker) && std::remove(marker.c_str()) != 0) removed = false;
  return removed;
}

}  // namespace qm
