#include "security/run_once_markers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "security/sha256.h"
#include "util/file_owner.h"

namespace qm {

namespace {

// A marker of another account blocks nobody but that account.
bool counts(const std::string& marker) {
  struct stat st {};
  return ::lstat(marker.c_str(), &st) == 0 && ownedByUserOrRoot(st.st_uid);
}

// Whether the name stays in the folder it is put after: no "/" but in
// leading "./".
bool namesNoFolder(std::string_view file) {
  while (file.starts_with("./")) file.remove_prefix(2);
  return !file.empty() && file.find('/') == std::string_view::npos;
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
  MarkerFolders folders;
  const char* home = std::getenv("HOME");
  if (home && *home) folders.home = home;
  return folders;
}

std::vector<std::string> runOnlyOnceMarkerPaths(const MarkerFolders& folders, const std::string& file) {
  const std::string hash = sha256Hex(file);
  std::vector<std::string> paths;
  if (folders.home && namesNoFolder(file)) paths.push_back(*folders.home + "/.config/.qm/" + file + ".pid");
  paths.push_back(folders.run + hash.substr(0, 24) + ".pid");
  paths.push_back(folders.tmp + hash.substr(40, 24) + ".pid");
  return paths;
}

bool checkRunOnlyOnce(const MarkerFolders& folders, const std::string& file) {
  if (folders.home) {
    ensureFolder(*folders.home + "/.config/");
    ensureFolder(*folders.home + "/.config/.qm/");
  }
  for (const std::string& marker : runOnlyOnceMarkerPaths(folders, file)) {
    if (counts(marker)) return true;
    createMarker(marker);
  }
  return false;
}

bool removeRunOnlyOnceMarkers(const MarkerFolders& folders, const std::string& file, std::vector<std::string>* left,
                              std::vector<std::string>* removed) {
  bool allRemoved = true;
  // Another user's file blocks nobody but its owner; it goes when it can
  // (root), and stays quietly when it cannot.
  for (const std::string& marker : runOnlyOnceMarkerPaths(folders, file)) {
    struct stat st {};
    if (::lstat(marker.c_str(), &st) != 0) continue;
    const bool blocks = counts(marker);
    if (std::remove(marker.c_str()) == 0) {
      if (removed) removed->push_back(marker);
      continue;
    }
    if (!blocks) continue;
    allRemoved = false;
    if (left) left->push_back(marker);
  }
  return allRemoved;
}

}  // namespace qm
