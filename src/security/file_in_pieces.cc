/*
 * Opens a named file once and reads byte ranges from it on demand. The constructor checks with
 * stat that the path is a regular file below the size limit before opening, then checks again with
 * fstat on the opened descriptor and records the size and modification time. Callers read ranges
 * with pread, then call endsWhereItDid to confirm the file did not grow or change. Each failure
 * leaves the system's reason in why_, which unreadableFileLine puts into the message.
 */
#include "security/file_in_pieces.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/control_characters.h"

namespace qm {

namespace {

constexpr const char* kChanged = "it changed while it was read";

}  // namespace

FileInPieces::FileInPieces(const std::string& name) {
  // Look before opening: opening a pipe would wait for a writer.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    why_ = std::strerror(errno);
    return;
  }
  if (!isReadable(st)) return;
  // O_NONBLOCK keeps open from waiting should the path become a pipe after stat; the fstat below
  // rechecks what was really opened.
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    why_ = std::strerror(errno);
  } else if (::fstat(fd_, &st) != 0) {
    why_ = std::strerror(errno);
  } else if (isReadable(st)) {
    size_ = static_cast<size_t>(st.st_size);
    modified_ = st.st_mtim;
  }
}

FileInPieces::~FileInPieces() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileInPieces::read(size_t from, size_t length, char* out) const {
  size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd_, out + got, length - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte read means the file ended before `length` bytes, so it shrank after it was
    // opened.
    if (n <= 0) {
      why_ = n < 0 ? std::strerror(errno) : kChanged;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

bool FileInPieces::endsWhereItDid() const {
  if (fd_ < 0) return false;
  char more;
  struct stat st {};
  // A one-byte read at the old size returning 0 shows nothing was appended.
  if (::pread(fd_, &more, 1, static_cast<off_t>(size_)) == 0 && ::fstat(fd_, &st) == 0 &&
      static_cast<size_t>(st.st_size) == size_ && st.st_mtim.tv_sec == modified_.tv_sec &&
      st.st_mtim.tv_nsec == modified_.tv_nsec)
    return true;
  why_ = kChanged;
  return false;
}

// A regular file below kMaxFileBufferSize; otherwise why_ says what it is.
bool FileInPieces::isReadable(const struct stat& st) {
  if (S_ISDIR(st.st_mode))
    why_ = std::strerror(EISDIR);
  else if (!S_ISREG(st.st_mode))
    why_ = "it isn't a regular file";
  else if (static_cast<unsigned long long>(st.st_size) >= kMaxFileBufferSize)
    why_ = std::strerror(EFBIG);
  return why_.empty();
}

std::string unreadableFileLine(const std::string& name, const std::string& why) {
  return "The file provided (" + escapeControlCharacters(name) + ") can't be read: " + why + "...";
}

}  // namespace qm
