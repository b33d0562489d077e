// A file written piece by piece under a temporary name beside its real one
// and renamed onto the real name only once it is whole, so that the file at
// the real name stays as it was until then, and for good when the
// replacement is abandoned.
//
// The temporary file is made on the first write (path + ".tmp" + the process
// id, the path's own name cut where that would not fit a file name, never an
// existing file), readable by its owner only until it takes its mode at
// commit; a signal that ends the program removes it (staged_file.h). The new file keeps the mode of the file it replaces only
// when that is a regular file (not a link) of the same owner: the mode of
// another user's file, or of whatever a planted link names, is not that
// user's to choose for ours; otherwise it gets the usual 0666 less the
// umask. A special file (device, FIFO, socket) at the path is never
// replaced. One owner, not thread-safe; an object that
// is not committed removes its temporary file when it goes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// Why a command may not put its output at `output`, as the end of a
/// sentence that starts with the output's name ("is a FIFO, not a regular
/// file", "is the input file "q.txt" itself"), or empty when it may: what
/// stands there is a special file, which is never replaced, or the same file
/// as one of the files in `inputs` that the command reads (followed through
/// links), which the output would destroy.
std::string outputRefusal(const std::string& output, const std::vector<std::string>& inputs);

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
  /// The new file takes `mode`, whatever stood at the path.
  void setMode(mode_t mode) { mode_ = mode; }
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
  std::optional<mode_t> mode_;  // set by setMode
  mode_t usualMode_ = 0600;     // what the file gets without setMode
  int fd_ = -1;
  size_t size_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace qm
