/*
 * Fills any closed descriptor from 0 to 2 at start-up and, at exit, turns a failed write to
 * standard output into one line on standard error and status 1. keepStandardStreamsOpen must run
 * before the program opens any file, so that no file takes a standard number. closeStandardOutput
 * must run last, since it closes stdout.
 */
#include "util/standard_output.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

namespace {

// A descriptor counts as closed only when fcntl fails with EBADF; any other failure leaves it
// alone.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void keepStandardStreamsOpen() {
  // Reads from standard input and writes to the others then fail with EBADF,
  // as on a closed descriptor.
  const int modes[] = {O_WRONLY, O_RDONLY, O_RDONLY};
  for (int fd = 0; fd <= 2; ++fd) {
    if (isOpen(fd)) continue;
    const int opened = ::open("/dev/null", modes[fd] | O_CLOEXEC);
    if (opened < 0) continue;
    // open takes the lowest free number, normally fd itself, and then only close-on-exec is
    // cleared.
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    } else {
      ::fcntl(fd, F_SETFD, 0);
    }
  }
}

int closeStandardOutput(int status) {
  const bool pending = __fpending(stdout) != 0;
  const bool failedBefore = std::ferror(stdout) != 0;
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  int error = flushFailed ? errno : 0;
  errno = 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  if (error == 0 && closeFailed) error = errno;
  // A close that fails with EBADF while nothing was buffered means stdout was closed from the
  // start and never written to, which is no failure.
  if (!failedBefore && !flushFailed && (!closeFailed || (error == EBADF && !pending))) return status;
  if (error == 0) {
    std::fputs("Standard output couldn't be written...\n", stderr);
  } else {
    std::fprintf(stderr, "Standard output couldn't be written (%s)...\n", std::strerror(error));
  }
  return 1;
}

}  // namespace qm
