// Run-only-once markers: empty files that show an exam was already run on
// this machine, named from the exam's file name in three folders (given as
// MarkerFolders): "$HOME/.config/.qm/<file>.pid", "/run/<first 24 digits of
// sha256Hex(file)>.pid" and "/tmp/<last 24 digits>.pid".
//
// The home marker is the student's own and stays in the student's home: it
// is made and looked for only when the name holds no folder (but leading
// "./"), as "../" in a name would lead it anywhere, beside the exam in a
// shared folder for one. Markers are looked at with lstat (anything at the
// path counts, a dangling link included) and created with
// O_CREAT|O_EXCL|O_NOFOLLOW, so a link planted in a shared folder never
// redirects a write. Anyone may create files in /run's and /tmp's place, so
// a marker counts only when it belongs to the user running the exam or to
// root, wherever it lies; another user's file is passed over (and, being in
// the way, leaves that place without our marker). Nothing here prints; the
// session driver reports. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm {

struct MarkerFolders {
  std::optional<std::string> home;  // nothing when HOME is unset or empty
  std::string run = "/run/";
  std::string tmp = "/tmp/";
};

/// The machine's folders: HOME (as it is now), "/run/" and "/tmp/".
MarkerFolders markerFolders();

/// The marker paths of the exam file `file`, in the order they are checked
/// (the home marker only when there is a home folder and `file` names no
/// folder).
std::vector<std::string> runOnlyOnceMarkerPaths(const MarkerFolders& folders, const std::string& file);

/// True when a marker of the exam file `file` in `folders` that counts
/// already exists (the later ones are then neither looked at nor created);
/// otherwise creates every marker it can (and the home marker's two folders,
/// mode 0744) and answers false.
bool checkRunOnlyOnce(const MarkerFolders& folders, const std::string& file);

/// Removes the markers of the exam file `file` in `folders`; true unless a
/// marker that counts could not be removed (the others are still tried).
/// `left`, when given, receives those that stayed, and `removed` those that
/// went.
bool removeRunOnlyOnceMarkers(const MarkerFolders& folders, const std::string& file,
                              std::vector<std::string>* left = nullptr, std::vector<std::string>* removed = nullptr);

}  // namespace qm
