#include "util/staged_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "util/ending_signals.h"
#include "util/files.h"

namespace qm {

namespace {

// Unguessable, so nobody can take the temporary name in advance in a shared
// folder; a name that is taken all the same is simply drawn again.
std::string randomEnding() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> pick(0, 35);
  std::string ending = ".tmp";
  for (int i = 0; i < 8; ++i) ending += kDigits[pick(generator)];
  return ending;
}

// The names a signal handler removes: a slot is free (0), being filled (1)
// or holds a name (2). Plain memory, so the handler reads it without a lock.
struct StagedName {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
StagedName stagedNames[16];

void rememberStaged(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (StagedName& slot : stagedNames) {
    int free = 0;
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(2, std::memory_order_release);
    return;
  }
}

void forgetStaged(const std::string& path) {
  for (StagedName& slot : stagedNames) {
    if (slot.state.load(std::memory_order_acquire) != 2 || path != slot.path) continue;
    slot.state.store(0, std::memory_order_release);
    return;
  }
}

// link() fails so on file systems that have no hard links.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

int linkName(const std::string& from, const std::string& to, NameClaim nameClaim) {
  if (nameClaim == NameClaim::kHardLinkFirst) return ::link(from.c_str(), to.c_str());
  errno = EPERM;
  return -1;
}

}  // namespace

void noteTemporaryFile(const std::string& path) { rememberStaged(path); }

void forgetTemporaryFile(const std::string& path) { forgetStaged(path); }

void removeStagedFilesNow() {
  for (StagedName& slot : stagedNames)
    if (slot.state.load(std::memory_order_acquire) == 2) ::unlink(slot.path);
}

bool regularFileIdentity(const std::string& path, FileIdentity& identity) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  identity = {st.st_dev, st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
  return true;
}

StagedFile::StagedFile(const std::string& near, std::string_view content, mode_t mode, NameClaim nameClaim)
    : mode_(mode), nameClaim_(nameClaim) {
  int fd = -1;
  // A signal that ends the program waits while a file is made and noted, so
  // that none comes between and leaves it behind unnoted.
  const sigset_t ending = endingSignals();
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    const std::string name = fittedName(near, randomEnding());
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    const int openError = errno;
    if (fd >= 0) {
      temporary_ = name;
      rememberStaged(temporary_);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0 && openError != EEXIST) {
      error_ = openError;
      return;
    }
  }
  if (fd < 0) {
    error_ = EEXIST;
    return;
  }
  ok_ = writeAll(fd, content) && ::fsync(fd) == 0;
  if (!ok_) error_ = errno;
  if (::close(fd) != 0 && ok_) {
    ok_ = false;
    error_ = errno;
  }
  if (!ok_) {
    ::unlink(temporary_.c_str());
    forgetStaged(temporary_);
    temporary_.clear();
  }
}

StagedFile::~StagedFile() {
  if (!claimed_.empty()) release();
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  forgetStaged(temporary_);
}

StagedFile::Claim StagedFile::claim(const std::string& path) {
  if (linkName(temporary_, path, nameClaim_) == 0) {
    claimed_ = path;
    claimedByPlaceholder_ = false;
    return Claim::kDone;
  }
  if (errno == EEXIST) return Claim::kTaken;
  if (!noHardLinks(errno)) {
    error_ = errno;
    return Claim::kFailed;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
  if (fd < 0) {
    if (errno == EEXIST) return Claim::kTaken;
    error_ = errno;
    return Claim::kFailed;
  }
  ::close(fd);
  claimed_ = path;
  claimedByPlaceholder_ = true;
  rememberStaged(claimed_);
  return Claim::kDone;
}

void StagedFile::release() {
  ::unlink(claimed_.c_str());
  if (claimedByPlaceholder_) forgetStaged(claimed_);
  claimed_.clear();
}

bool StagedFile::finish() {
  // From here the name holds (or is about to hold) the whole content.
  if (claimedByPlaceholder_) forgetStaged(claimed_);
  if (claimedByPlaceholder_ ? ::rename(temporary_.c_str(), claimed_.c_str()) != 0
                            : ::unlink(temporary_.c_str()) != 0) {
    error_ = errno;
    release();
    return false;
  }
  forgetStaged(temporary_);
  temporary_.clear();
  regularFileIdentity(claimed_, identity_);
  claimed_.clear();
  claimedByPlaceholder_ = false;
  return true;
}

bool StagedFile::replaceOwn(const std::string& path, const FileIdentity& own) {
  FileIdentity there;
  error_ = 0;
  if (!regularFileIdentity(path, there) || !(there == own)) return false;
  if (::rename(temporary_.c_str(), path.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  forgetStaged(temporary_);
  temporary_.clear();
  regularFileIdentity(path, identity_);
  return true;
}

}  // namespace qm
