// A file written piece by piece under a temporary name beside its real one
// and renamed onto the real name only once it is whole, so that the file at
// the real name stays as it was until then, and for good when the
// replacement is abandoned.
//
// The temporary file is made on the first write (path + ".tmp" + the process
// id, never an existing file); the new file keeps the mode of the file it
// replaces. One owner, not thread-safe; an object that is not committed
// removes its temporary file when it goes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class FileReplacement {
 public:
  explicit FileReplacement(std::string path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  /// Appends `bytes`. Once a step has failed, nothing more is written and
  /// commit() answers false.
  void append(std::string_view bytes);
  /// Keeps only the first `size` bytes written so far (all of them when
  /// fewer were written); later appends follow them.
  void truncate(size_t size);
  /// The bytes written so far, read back from the file; nothing when a step
  /// failed or they cannot be read.
  std::optional<std::string> written() const;
  /// Syncs the file to disk and renames it onto the path. False when any step
  /// failed; the temporary file is then gone and the path untouched.
  /// REQUIRES: called once, last.
  bool commit();
  /// The errno of the first step that failed; 0 while none did.
  int error() const { return error_; }

 private:
  bool open();
  void abandon();
  /// Gives up after a failed step, keeping its errno.
  void fail();

  std::string path_, temporary_;
  int fd_ = -1;
  size_t size_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace qm
