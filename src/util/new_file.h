// A new file under a name nobody took: the way the program's captures are
// made, as its reports are (see util/staged_file.h). The content is written
// in full under a temporary name of its own and only then takes its name,
// and only when nothing is there: a file, a folder, a link (dangling or
// not), a FIFO or a device at the name is never written, followed, opened
// or replaced. A taken name gives way to the next free one, "-2", "-3"...
// before the file name's extension, so a name planted in advance in a
// shared folder costs a number, never someone else's file.
//
// Not thread-safe: one thread writes the program's files (see StagedFile).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "util/staged_file.h"

namespace qm {

/// What became of a new file.
struct NewFile {
  /// Every byte reached the disk under `name`.
  bool written = false;
  /// The name it took; when nothing was written, the name it was meant for.
  std::string name;
  /// The errno of the step that failed (EEXIST when every name was taken).
  int error = 0;
};

/// How many names are tried: a bound on what planted names can cost.
inline constexpr int kNewFileNames = 1000;

/// `path` when `n` is 1, else "-<n>" put before the extension of its file
/// name (its last "." but a leading one), or after the name without one:
/// "shots/ScreenShot_1.png" and 2 give "shots/ScreenShot_1-2.png".
std::string numberedName(const std::string& path, int n);

/// Writes `content` to a new file at `path` or the first free of its
/// numbered names, created with `mode` (less the umask); the names are
/// claimed the `nameClaim` way (StagedFile).
NewFile writeNewFile(const std::string& path, std::string_view content, mode_t mode,
                     NameClaim nameClaim = NameClaim::kHardLinkFirst);

}  // namespace qm
