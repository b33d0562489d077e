#include "util/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "util/files.h"

namespace qm {

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::open() {
  if (fd_ >= 0 || failed_) return !failed_;
  // Keep the mode of the file being replaced; a new file gets the usual 0666
  // less the umask.
  temporary_ = path_ + ".tmp" + std::to_string(::getpid());
  struct stat st {};
  const bool existed = ::stat(path_.c_str(), &st) == 0;
  fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    temporary_.clear();
    fail();
    return false;
  }
  if (existed) ::fchmod(fd_, st.st_mode & 07777);
  return true;
}

void FileReplacement::append(std::string_view bytes) {
  if (!open()) return;
  if (!writeAll(fd_, bytes)) {
    fail();
    return;
  }
  // A large file goes to disk while it is still being written, so that
  // commit waits only for its end: every 8 MiB, start writing back.
  constexpr size_t kWriteBackEvery = size_t{8} << 20;
  if (size_ / kWriteBackEvery != (size_ + bytes.size()) / kWriteBackEvery)
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  size_ += bytes.size();
}

void FileReplacement::truncate(size_t size) {
  if (fd_ < 0 || size >= size_) return;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0 || ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0) {
    fail();
    return;
  }
  size_ = size;
}

std::optional<std::string> FileReplacement::written() const {
  if (failed_) return std::nullopt;
  std::string bytes(size_, '\0');
  size_t got = 0;
  while (got < size_) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, size_ - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  return bytes;
}

bool FileReplacement::commit() {
  if (!open()) return false;
  // A full disk may show only here, when the last bytes go to it.
  if (::fsync(fd_) != 0) {
    fail();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) == 0 && ::rename(temporary_.c_str(), path_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  fail();
  return false;
}

void FileReplacement::fail() {
  if (!failed_) error_ = errno;
  abandon();
  failed_ = true;
}

void FileReplacement::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace qm
