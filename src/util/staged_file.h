// A file written in full under a temporary name of its own before it takes a
// real name, so that the real name never shows a half-written file.
//
// The real name is taken only when nothing is there (no file, no folder, no
// link, dangling or not): a hard link gives the whole content the name in one
// step. Where the file system has no hard links (FAT sticks, some shares), the
// name is held by an empty file made exclusively and the content renamed onto
// it by finish(). Other files are never written, followed or replaced, except
// the file this program itself put at a name (replaceOwn). The caller says
// whether a claim tries the hard link first (NameClaim): tests take the other
// way on any file system.
//
// Not thread-safe; one owner. The temporary name goes with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace qm {

/// Tells one file from every other on the machine, whatever its name: a file
/// made later in its place may get the same inode, never the same change time
/// (which no user can set).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  time_t changedSeconds = 0;
  long changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// How a claim takes a name: by a hard link, falling back to an empty
/// placeholder where the file system has no hard links (the program's way), or
/// by the placeholder at once (the way of FAT sticks, taken on any file system).
enum class NameClaim { kHardLinkFirst, kPlaceholderOnly };

class StagedFile {
 public:
  enum class Claim { kDone, kTaken, kFailed };

  /// Writes `content` to a new file named `near` plus a random ending
  /// (`near`'s own name cut where that would not fit: fittedName), in
  /// `near`'s folder, created with `mode` (less the umask) and synced. Its
  /// claims take a name the `nameClaim` way.
  StagedFile(const std::string& near, std::string_view content, mode_t mode,
             NameClaim nameClaim = NameClaim::kHardLinkFirst);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  /// Every byte reached the disk.
  bool ok() const { return ok_; }

  /// Gives the content the name `path` when nothing is there: kTaken when
  /// something is, kFailed when the folder refuses. REQUIRES: ok(), and no
  /// other claim held.
  Claim claim(const std::string& path);
  /// Gives a claimed name back (removes it). REQUIRES: a claim held.
  void release();
  /// Completes the claim; the file at the claimed name then holds the whole
  /// content and the temporary name is gone. False when the content could not
  /// be moved there (the name is then released).
  bool finish();

  /// Puts the content in place of the file at `path` when that is still the
  /// file `own` (a regular file, not a link), in one step. False, touching
  /// nothing, when anything else or nothing is there, or the move failed.
  bool replaceOwn(const std::string& path, const FileIdentity& own);

  /// The file at its name, once finish() or replaceOwn() put it there.
  FileIdentity identity() const { return identity_; }

  /// The errno of the last step that failed (writing, a claim refused by
  /// the folder, finishing, replacing); 0 when none did, or when a step
  /// failed for no system reason (replaceOwn finding another file there).
  int error() const { return error_; }

 private:
  std::string temporary_;  // empty once renamed away or never made
  std::string claimed_;
  bool claimedByPlaceholder_ = false;
  bool ok_ = false;
  mode_t mode_;
  NameClaim nameClaim_;
  FileIdentity identity_;
  int error_ = 0;
};

/// Removes the temporary file of every StagedFile alive, the empty file
/// that holds a name claimed without a hard link, and every temporary file
/// noted by noteTemporaryFile (async-signal-safe): a signal that ends the
/// program leaves none of them behind.
void removeStagedFilesNow();

/// Notes `path`, a temporary file of this program's own, for
/// removeStagedFilesNow; make it and note it with the ending signals held
/// back (endingSignals), so that no signal comes between. A path longer than
/// any the system takes is not noted.
void noteTemporaryFile(const std::string& path);
/// Forgets a noted temporary file once it is gone or renamed.
void forgetTemporaryFile(const std::string& path);

/// The identity of what is at `path` itself (a link is not followed), when it
/// is a regular file owned by this process's user.
bool regularFileIdentity(const std::string& path, FileIdentity& identity);

}  // namespace qm
