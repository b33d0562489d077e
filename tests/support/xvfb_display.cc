#include "support/xvfb_display.h"

#include <X11/Xauth.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/deadline.h"
#include "util/files.h"

namespace qmtest {

bool programOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string paths = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= paths.size()) {
    const size_t end = paths.find(':', start);
    const std::string folder = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

namespace {

// An Xauthority file that holds one cookie for every display: the server
// takes it as the only key it lets in, a client finds it for any display
// number. Empty when it could not be written.
std::string writeCookieFile(const std::string& path) {
  std::random_device random;
  char cookie[16];
  for (char& byte : cookie) byte = static_cast<char>(random());
  char name[] = "MIT-MAGIC-COOKIE-1";
  Xauth entry{};
  entry.family = FamilyWild;
  entry.name = name;
  entry.name_length = sizeof name - 1;
  entry.data = cookie;
  entry.data_length = sizeof cookie;
  FILE* file = std::fopen(path.c_str(), "wbe");
  if (file == nullptr) return {};
  const bool written = XauWriteAuth(file, &entry) == 1;
  return std::fclose(file) == 0 && written ? path : std::string();
}

}  // namespace

XvfbDisplay::XvfbDisplay(Access access) : XvfbDisplay(1280, 1024, access) {}

XvfbDisplay::XvfbDisplay(int width, int height, Access access) : width_(width), height_(height) {
  if (!programOnPath("Xvfb") || !programOnPath("xdotool")) {
    missing_ = "Xvfb or xdotool is not installed (packages xvfb and xdotool)";
    return;
  }
  if (access == Access::kCookieOnly) {
    cookieFile_ = writeCookieFile(framebuffer_.file("cookie"));
    if (cookieFile_.empty()) {
      missing_ = "no cookie file for the X server";
      return;
    }
  }
  // The server picks a free display number itself (it takes the number's
  // lock file atomically) and writes it to the pipe, so that tests running
  // side by side never share a server.
  int numberPipe[2];
  if (pipe(numberPipe) != 0) {
    missing_ = "no pipe for the X server's display number";
    return;
  }
  // Made before the fork: the child only execs.
  const std::string fd = std::to_string(numberPipe[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<const char*> command = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                      screen.c_str(), "-nolisten", "tcp", "-noreset", "-fbdir",
                                      framebuffer_.path().c_str()};
  if (!cookieFile_.empty()) command.insert(command.end(), {"-auth", cookieFile_.c_str()});
  command.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    missing_ = "the X server could not be started";
    return;
  }
  if (pid == 0) {
    startWithDefaultSignals();
    setsid();
    close(numberPipe[0]);
    execvp("Xvfb", const_cast<char* const*>(command.data()));
    _exit(127);
  }
  close(numberPipe[1]);
  server_ = pid;
  std::string number;
  struct pollfd wait = {numberPipe[0], POLLIN, 0};
  const Deadline deadline(std::chrono::seconds(15));
  while (!deadline.passed() && number.find('\n') == std::string::npos) {
    if (poll(&wait, 1, static_cast<int>(deadline.left().count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(numberPipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(numberPipe[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    missing_ = "the X server did not start";
    return;
  }
  name_ = ":" + number;
  // xdotool's first answer shows that the server takes clients.
  waitUntil([&] { return xdotool({"getmouselocation"}).exitStatus == 0; }, std::chrono::seconds(20),
            std::chrono::milliseconds(50));
}

XvfbDisplay::~XvfbDisplay() { stop(); }

void XvfbDisplay::stop() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    int status = 0;
    // Ended (or not a child any more) within the deadline, or killed.
    if (!waitUntil([&] { return waitpid(server_, &status, WNOHANG) != 0; }, std::chrono::seconds(2),
                   std::chrono::milliseconds(20))) {
      kill(server_, SIGKILL);
      waitpid(server_, &status, 0);
    }
    server_ = -1;
  }
}

void XvfbDisplay::useForSdl() {
  sdlEnvironment_.set("DISPLAY", name_);
  sdlEnvironment_.set("SDL_VIDEODRIVER", "x11");
  sdlEnvironment_.unset("SDL_RENDER_DRIVER");
  sdlEnvironment_.unset("SDL_FRAMEBUFFER_ACCELERATION");
}

RunResult XvfbDisplay::client(const std::string& program, const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"/usr/bin/env", program};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  options.environment["DISPLAY"] = name_;
  if (!cookieFile_.empty()) options.environment["XAUTHORITY"] = cookieFile_;
  options.timeout = std::chrono::milliseconds(10000);
  return runCommand(argv, options);
}

bool XvfbDisplay::setKeyboardLayout(const std::string& layout, const std::string& variant,
                                    const std::string& option) const {
  std::vector<std::string> argv = {"/usr/bin/env", "setxkbmap", "-layout", layout};
  if (!variant.empty()) argv.insert(argv.end(), {"-variant", variant});
  if (!option.empty()) argv.insert(argv.end(), {"-option", option});
  RunOptions options;
  options.environment["DISPLAY"] = name_;
  if (!cookieFile_.empty()) options.environment["XAUTHORITY"] = cookieFile_;
  return runCommand(argv, options).exitStatus == 0;
}

std::string XvfbDisplay::findWindow(const std::string& title, int seconds) const {
  std::string window;
  waitUntil(
      [&] {
        const RunResult found = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found.exitStatus != 0 || found.out.empty()) return false;
        window = found.out.substr(0, found.out.find('\n'));
        return true;
      },
      std::chrono::seconds(seconds), std::chrono::milliseconds(50));
  return window;
}

std::string XvfbDisplay::screen() const { return qm::readFileToString(framebuffer_.file("Xvfb_screen0")); }

namespace {

uint32_t wordAt(const unsigned char* p, bool bigEndian) {
  return bigEndian ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                   : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// Where an XWD file keeps its pixels: a header of big-endian 32-bit fields,
// the colour map, then the pixels, 32 bits each in the server's byte order on
// a 24-bit screen. Read from the header's first 80 bytes.
struct XwdLayout {
  static constexpr size_t kHeaderBytes = 80;

  explicit XwdLayout(const std::string& image) {
    if (image.size() < kHeaderBytes) return;
    const auto field = [&](size_t index) {
      return wordAt(reinterpret_cast<const unsigned char*>(image.data()) + index * 4, true);
    };
    headerSize = field(0);
    width = field(4);
    height = field(5);
    byteOrder = field(7);
    bitsPerPixel = field(11);
    bytesPerLine = field(12);
    colours = field(19);
  }

  /// Whether the rectangle lies on the screen, whole, in a file of `size`
  /// bytes.
  bool holds(int x, int y, int w, int h, size_t size) const {
    if (bitsPerPixel != 32 || x < 0 || y < 0 || w < 1 || h < 1 || uint32_t(x) + uint32_t(w) > width ||
        uint32_t(y) + uint32_t(h) > height)
      return false;
    return size >= offset(x + w - 1, y + h - 1) + 4;
  }
  size_t offset(int x, int y) const {
    return size_t{headerSize} + size_t{colours} * 12 + size_t(y) * bytesPerLine + size_t(x) * 4;
  }
  /// The colour of the 4 pixel bytes at `p`.
  long colour(const char* p) const {
    return long{wordAt(reinterpret_cast<const unsigned char*>(p), byteOrder != 0) & 0xFFFFFF};
  }

  uint32_t headerSize = 0, width = 0, height = 0, byteOrder = 0, bitsPerPixel = 0, bytesPerLine = 0, colours = 0;
};

}  // namespace

long XvfbDisplay::pixel(int x, int y) const {
  bool bigEndian = false;
  const std::string bytes = readArea(x, y, 1, 1, &bigEndian);
  if (bytes.empty()) return -1;
  return long{wordAt(reinterpret_cast<const unsigned char*>(bytes.data()), bigEndian) & 0xFFFFFF};
}

std::string XvfbDisplay::area(int x, int y, int width, int height) const { return readArea(x, y, width, height); }

std::string XvfbDisplay::readArea(int x, int y, int width, int height, bool* bigEndian) const {
  // Only the header and the rows asked for: a test looks at a button every
  // few milliseconds, and copying the whole screen for each look spaces the
  // looks out on a busy machine.
  const int fd = open(framebuffer_.file("Xvfb_screen0").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string area;
  std::string header(XwdLayout::kHeaderBytes, '\0');
  struct stat file {};
  if (pread(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) && fstat(fd, &file) == 0) {
    const XwdLayout layout(header);
    if (bigEndian != nullptr) *bigEndian = layout.byteOrder != 0;
    if (layout.holds(x, y, width, height, static_cast<size_t>(file.st_size))) {
      const size_t rowBytes = size_t(width) * 4;
      area.resize(rowBytes * size_t(height));
      for (int row = 0; row < height; ++row) {
        const auto at = static_cast<off_t>(layout.offset(x, y + row));
        if (pread(fd, area.data() + size_t(row) * rowBytes, rowBytes, at) != static_cast<ssize_t>(rowBytes)) {
          area.clear();
          break;
        }
      }
    }
  }
  close(fd);
  return area;
}

long XvfbDisplay::pixelIn(const std::string& image, int x, int y) {
  const XwdLayout layout(image);
  if (!layout.holds(x, y, 1, 1, image.size())) return -1;
  return layout.colour(image.data() + layout.offset(x, y));
}

std::string XvfbDisplay::areaIn(const std::string& image, int x, int y, int width, int height) {
  const XwdLayout layout(image);
  if (!layout.holds(x, y, width, height, image.size())) return {};
  std::string area;
  area.reserve(size_t(width) * size_t(height) * 4);
  for (int row = y; row < y + height; ++row) area.append(image, layout.offset(x, row), size_t(width) * 4);
  return area;
}

}  // namespace qmtest
