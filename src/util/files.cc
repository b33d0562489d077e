/*
 * Whole-file reads and writes on POSIX descriptors. readRegularFile, a template over a string or a
 * byte vector, opens once, judges the opened file by fstat against FileDemands and then reads it,
 * so the checks apply to the bytes read. readFileToString, readFileChecked and readFileToBytes
 * differ only in their demands and in what they keep of the result. Writes go through writeAll,
 * directly in writeStringToFile or through FileReplacement in replaceFileContents; fittedName
 * trims the last part of a path so that a suffix fits a file name.
 */
#include "util/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "util/file_owner.h"
#include "util/file_replacement.h"

namespace qm {

namespace {

// Reads the whole of a regular file into `out` (appending) through one
// descriptor; on failure `out` keeps its old content.
template <typename Buffer>
FileCheck readRegularFile(const std::string& path, Buffer& out, const FileDemands& demands) {
  FileCheck check;
  // Non-blocking, so naming a FIFO never waits for a writer; only regular
  // files are read, where the flag changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (demands.followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    check.error = errno;
    // With O_NOFOLLOW a link at the path fails with ELOOP and is reported as not regular; when
    // links are followed, ELOOP counts as unreadable.
    if (errno == ENOENT)
      check.state = FileCheck::State::kMissing;
    else if (errno == ELOOP && !demands.followLinks)
      check.state = FileCheck::State::kNotRegular;
    else
      check.state = FileCheck::State::kUnreadable;
    return check;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    check.error = errno;
    check.state = FileCheck::State::kUnreadable;
    ::close(fd);
    return check;
  }
  // Filled before any refusal so a caller can name the owner and mode of a refused file.
  check.owner = st.st_uid;
  check.mode = st.st_mode & 07777;
  const auto refuse = [&](FileCheck::State state) {
    check.state = state;
    ::close(fd);
    return check;
  };
  if (!S_ISREG(st.st_mode)) return refuse(FileCheck::State::kNotRegular);
  if (demands.ownedByUserOrRoot && !ownedByUserOrRoot(st.st_uid)) return refuse(FileCheck::State::kOtherOwner);
  if (demands.notWritableByOthers && writableByOthers(st)) return refuse(FileCheck::State::kWritableByOthers);
  if (static_cast<unsigned long long>(st.st_size) > demands.maxBytes) return refuse(FileCheck::State::kTooLarge);
  const size_t oldSize = out.size();
  // The buffer is first sized to the fstat size, so a file that does not grow is read without
  // further resizing.
  size_t expected = static_cast<size_t>(st.st_size);
  out.resize(oldSize + expected);
  size_t got = 0;
  while (true) {
    if (got == expected) {
      // The file may have grown since fstat: keep reading in chunks, one
      // byte past the limit at most, which is enough to tell.
      if (got > demands.maxBytes) {
        out.resize(oldSize);
        return refuse(FileCheck::State::kTooLarge);
      }
      const size_t room = demands.maxBytes - got;
      // Example: with maxBytes 100 and got 100, room is 0 and the buffer grows by 1; a read of
      // that byte makes got 101, and the next pass refuses the file. With the default SIZE_MAX, it
      // grows in 65536-byte chunks.
      expected += room >= 65536 ? 65536 : room + 1;
      out.resize(oldSize + expected);
    }
    ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + oldSize + got, expected - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      check.error = errno;
      check.state = FileCheck::State::kUnreadable;
      // The caller's earlier content is restored, as on every failure after the resize.
      out.resize(oldSize);
      ::close(fd);
      return check;
    }
    // A read of 0 bytes is end of file; the unused room is cut just below.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(oldSize + got);
  ::close(fd);
  check.state = FileCheck::State::kRead;
  return check;
}

}  // namespace

bool writeAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so EIO is set to give the caller a reason.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string readFileToString(const std::string& path) {
  std::string text;
  // The default demands follow links and ask nothing of owner, mode or size; any other outcome
  // leaves the text empty.
  if (readRegularFile(path, text, FileDemands{}).state != FileCheck::State::kRead) text.clear();
  return text;
}

FileCheck readFileChecked(const std::string& path, std::string& content, const FileDemands& demands) {
  content.clear();
  return readRegularFile(path, content, demands);
}

void readFileToBytes(const std::string& path, std::vector<unsigned char>& bytes) {
  // The result is not needed: on failure readRegularFile has already put the vector back as it
  // was.
  readRegularFile(path, bytes, FileDemands{});
}

bool writeStringToFile(const std::string& path, std::string_view text, int* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && writeAll(fd, text);
  // errno is kept before close can change it.
  int failure = ok ? 0 : errno;
  // A close error counts only when the write succeeded, so the errno of the first failure is the
  // one reported.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (error) *error = failure;
  return ok;
}

bool replaceFileContents(const std::string& path, std::string_view text) {
  FileReplacement replacement(path);
  replacement.append(text);
  return replacement.commit();
}

std::string systemReason(int error) {
  return error == 0 ? std::string() : std::string(" (") + std::strerror(error) + ")";
}

std::string fittedName(const std::string& path, std::string_view ending, size_t reserve) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // What remains of 255 bytes after the ending and the reserve; 0 when those fill it.
  const size_t room = kMaxFileNameBytes > ending.size() + reserve ? kMaxFileNameBytes - ending.size() - reserve : 0;
  size_t nameEnd = path.size();
  // Example: a 260-byte name with ending ".tmp1234" (8 bytes) gives room 247, so the name is cut
  // to 247 bytes, then moved back while the byte at the cut is a UTF-8 continuation byte.
  if (nameEnd - nameStart > room) {
    nameEnd = nameStart + room;
    // Not in the middle of a character: continuation bytes are 10xxxxxx.
    while (nameEnd > nameStart && (static_cast<unsigned char>(path[nameEnd]) & 0xC0) == 0x80) --nameEnd;
  }
  return path.substr(0, nameEnd) + std::string(ending);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to nothing counts as absent.
  return ::stat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace qm
