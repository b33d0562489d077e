#include "gui/renderer_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "gui/gui_window.h"

namespace qm {

namespace {

constexpr char kCpuAnswer = 'c';
constexpr char kOtherAnswer = 'o';

// The child: SDL's accelerated renderer on a hidden window, judged, then gone
// without running anything of the parent's (no atexit handlers, no stdio
// buffers flushed twice).
[[noreturn]] void answerFromChild(int answerFd) {
  // Whatever SDL or the GL driver says here, the parent would say again
  // when it makes its own renderer.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (quiet >= 0) {
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
  }
  char answer = kOtherAnswer;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer != nullptr && isOpenGlRenderer(renderer) && isCpuRasteriser(currentGlRenderer())) answer = kCpuAnswer;
  }
  while (write(answerFd, &answer, 1) < 0 && errno == EINTR) {
  }
  _exit(0);
}

// One byte from the child, or none by the deadline.
int readAnswer(int fd, int deadlineMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return -1;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    char answer = 0;
    const ssize_t got = read(fd, &answer, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? answer : -1;  // 0: the child died without answering
  }
}

}  // namespace

RendererProbe::RendererProbe() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver != nullptr && *driver != '\0') return;
  if (SDL_WasInit(0) != 0) return;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    answerFromChild(fds[1]);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return;
  }
  child_ = child;
  answerFd_ = fds[0];
}

RendererProbe::~RendererProbe() {
  if (child_ > 0) kill(child_, SIGKILL);
  answer(0);
}

AcceleratedRenderer RendererProbe::answer(int deadlineMs) {
  if (answerFd_ < 0) return answer_;
  const int answer = readAnswer(answerFd_, deadlineMs);
  close(answerFd_);
  answerFd_ = -1;
  if (answer < 0) kill(child_, SIGKILL);
  while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  if (answer == kCpuAnswer) answer_ = AcceleratedRenderer::kCpuRasteriser;
  if (answer == kOtherAnswer) answer_ = AcceleratedRenderer::kOther;
  return answer_;
}

}  // namespace qm
