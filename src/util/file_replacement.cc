#include "util/file_replacement.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "util/ending_signals.h"
#include "util/files.h"
#include "util/staged_file.h"

namespace qm {

namespace {

bool isSpecialFile(mode_t mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

}  // namespace

std::string outputRefusal(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat at {};
  if (::lstat(output.c_str(), &at) != 0) return {};
  if (isSpecialFile(at.st_mode)) {
    const char* kind = S_ISFIFO(at.st_mode) ? "a FIFO" : S_ISSOCK(at.st_mode) ? "a socket" : "a device";
    return std::string("is ") + kind + ", not a regular file";
  }
  struct stat named {};
  if (::stat(output.c_str(), &named) != 0) return {};
  for (const std::string& input : inputs) {
    struct stat in {};
    if (!input.empty() && ::stat(input.c_str(), &in) == 0 && in.st_dev == named.st_dev && in.st_ino == named.st_ino)
      return "is the input file \"" + input + "\" itself";
  }
  return {};
}

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::open() {
  if (fd_ >= 0 || failed_) return !failed_;
  temporary_ = fittedName(path_, ".tmp" + std::to_string(::getpid()));
  // Made and noted with the ending signals held back: a signal that ends the
  // program removes it (staged_file.h), and none comes between the two.
  const sigset_t ending = endingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_EXCL | O_CLOEXEC, 0666);
  const int openError = errno;
  if (fd_ >= 0) noteTemporaryFile(temporary_);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = openError;
  struct stat made {};
  if (fd_ < 0 || ::fstat(fd_, &made) != 0) {
    if (fd_ < 0) temporary_.clear();
    fail();
    return false;
  }
  // The usual 0666 less the umask, or the mode of our own file being
  // replaced; the content is for the owner's eyes only until it is whole.
  usualMode_ = made.st_mode & 07777;
  struct stat replaced {};
  if (::lstat(path_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) && replaced.st_uid == ::geteuid())
    usualMode_ = replaced.st_mode & 07777;
  // A file system without modes (a FAT stick) refuses the change: no harm.
  ::fchmod(fd_, 0600);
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
  ::fchmod(fd_, mode_ ? *mode_ : usualMode_);
  // A full disk may show only here, when the last bytes go to it.
  if (::fsync(fd_) != 0) {
    fail();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  // Looked at again last: a special file may have been put there meanwhile.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && isSpecialFile(st.st_mode)) {
    ::close(fd);
    errno = EEXIST;
    fail();
    return false;
  }
  if (::close(fd) == 0 && ::rename(temporary_.c_str(), path_.c_str()) == 0) {
    forgetTemporaryFile(temporary_);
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
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    forgetTemporaryFile(temporary_);
  }
  temporary_.clear();
}

}  // namespace qm
