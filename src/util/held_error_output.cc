/*
 * Swaps file descriptor 2 for a file in memory while the object lives. The constructor points
 * standard error at that file, giveBack puts the saved descriptor back, and passOn does so and
 * then copies what was held onto the real standard error.
 */
#include "util/held_error_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "util/files.h"

namespace qm {

HeldErrorOutput::HeldErrorOutput() {
  // Flushed first, so stdio text written before the swap lands on the real standard error and not
  // in the held file.
  std::fflush(stderr);
  held_ = memfd_create("held-error-output", MFD_CLOEXEC);
  if (held_ < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0 && dup2(held_, STDERR_FILENO) >= 0) return;
  if (saved_ >= 0) close(saved_);
  saved_ = -1;
  close(held_);
  held_ = -1;
}

HeldErrorOutput::~HeldErrorOutput() {
  giveBack();
  if (held_ >= 0) close(held_);
}

void HeldErrorOutput::giveBack() {
  if (saved_ < 0) return;
  // Flushed before the switch back, so stdio text still buffered ends up in the held file with the
  // rest.
  std::fflush(stderr);
  while (dup2(saved_, STDERR_FILENO) < 0 && errno == EINTR) {
  }
  close(saved_);
  saved_ = -1;
}

void HeldErrorOutput::passOn() {
  giveBack();
  if (held_ < 0) return;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    // Reads from offset 0 with pread because the writes left the file's own position at its end.
    const ssize_t got = pread(held_, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || !writeAll(STDERR_FILENO, std::string_view(buffer, static_cast<size_t>(got)))) break;
    at += got;
  }
  close(held_);
  held_ = -1;
}

}  // namespace qm
