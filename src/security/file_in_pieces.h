// A question file read a piece at a time, so that a large one is never held
// whole: a regular file below kMaxFileBufferSize, opened once, read where the
// caller asks. Anything else (missing, unreadable, a folder, a device, a
// pipe, too big) reads as an empty file, and says why.
//
// Opening never blocks on a pipe. One owner, not thread-safe.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace qm {

/// Files from this size on are never read whole.
inline constexpr size_t kMaxFileBufferSize = size_t{1} << 31;

class FileInPieces {
 public:
  explicit FileInPieces(const std::string& name);
  ~FileInPieces();
  FileInPieces(const FileInPieces&) = delete;
  FileInPieces& operator=(const FileInPieces&) = delete;

  /// The size the file had when it was opened; 0 for one that reads as empty.
  size_t size() const { return size_; }
  /// Why the file reads as empty though it is not, or why a read failed: the
  /// system's reason; empty text while all is well.
  const std::string& whyUnreadable() const { return why_; }

  /// Reads `length` bytes from `from`; false when they are not all there
  /// (whyUnreadable then says why).
  bool read(size_t from, size_t length, char* out) const;

  /// Nothing follows the size first seen and the file was not written since it
  /// was opened: what was read is one state of it.
  bool endsWhereItDid() const;

 private:
  bool isReadable(const struct stat& st);

  int fd_ = -1;
  size_t size_ = 0;
  struct timespec modified_ {};
  mutable std::string why_;
};

/// "The file provided (<name>) can't be read: <why>...": what a run and the
/// file commands say of a file that reads as empty though it is not, with
/// FileInPieces::whyUnreadable as `why`.
std::string unreadableFileLine(const std::string& name, const std::string& why);

}  // namespace qm
