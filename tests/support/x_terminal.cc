#include "support/x_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <optional>
#include <sstream>

#include "support/deadline.h"
#include "support/student_terminal.h"
#include "util/files.h"
#include "util/utf8.h"

namespace qmtest {

namespace {
const char* const kTitle = "quizmill-terminal";
}  // namespace

XTerminal::XTerminal(Kind kind, const std::vector<std::string>& argv, RunOptions options, int columns, int rows)
    : display_(1024, 768) {
  const std::string program = kind == Kind::kXterm ? "xterm" : "urxvt";
  if (!programOnPath(program)) {
    missing_ = program + " is not installed (scripts/packages.txt lists it)";
    return;
  }
  if (!display_.missing().empty()) {
    missing_ = display_.missing();
    return;
  }
  options.environment["DISPLAY"] = display_.name();
  options.unsetEnvironment.push_back("WAYLAND_DISPLAY");
  const std::string geometry = std::to_string(columns) + "x" + std::to_string(rows);
  std::vector<std::string> command = {"/usr/bin/env", program, "-geometry", geometry, "-title", kTitle};
  if (kind == Kind::kXterm) {
    // Its screen to a file on F12 (a key the runs here never need), as plain
    // text.
    command.insert(command.end(),
                   {"-fa", "DejaVu Sans Mono", "-fs", "10", "-xrm",
                    "XTerm*printFileImmediate: " + dumps_.file("screen"), "-xrm", "XTerm*printModeImmediate: 0",
                    "-xrm", "XTerm.VT100.translations: #override <Key>F12: print-immediate()"});
  } else {
    command.insert(command.end(), {"-fn", "xft:DejaVu Sans Mono:size=10"});
  }
  command.push_back("-e");
  command.insert(command.end(), argv.begin(), argv.end());
  terminal_ = std::make_unique<PtyProcess>(command, options);
  window_ = display_.findWindow(kTitle, 60);
  if (window_.empty()) {
    missing_ = program + " opened no window: " + terminal_->output();
    return;
  }
  // No window manager gives the focus: the keys go where it is set.
  display_.xdotool({"windowfocus", "--sync", window_});
}

XTerminal::~XTerminal() = default;

namespace {

// The terminal's child that reads the terminal (rxvt-unicode has a helper
// child besides).
std::optional<pid_t> programOf(pid_t terminal) {
  std::ifstream children("/proc/" + std::to_string(terminal) + "/task/" + std::to_string(terminal) + "/children");
  for (pid_t pid = 0; children >> pid;) {
    std::error_code error;
    const auto input = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/0", error);
    if (!error && input.string().starts_with("/dev/pts/")) return pid;
  }
  return std::nullopt;
}

}  // namespace

bool XTerminal::waitForKeys() {
  return waitUntil(
      [&] {
        const std::optional<pid_t> pid = programOf(terminal_->pid());
        if (!pid) return false;
        const int fd = ::open(("/proc/" + std::to_string(*pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        struct termios modes {};
        const bool keyByKey = tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
        ::close(fd);
        return keyByKey;
      },
      std::chrono::seconds(60));
}

// xdotool types a letter that no key of the keymap gives by lending it a
// spare key for a moment and taking it back; a terminal slowed by a busy
// machine may look the key up after that and type nothing. Letters beyond
// ASCII get a spare key of their own for the rest of the run instead.
void XTerminal::giveKeysTo(const std::string& text) {
  std::vector<uint32_t> missing;
  for (size_t at = 0; at < text.size();) {
    const uint32_t codePoint = qm::decodeUtf8(text, at);
    if (codePoint >= 0x80 && !keyedLetters_.contains(codePoint)) missing.push_back(codePoint);
  }
  if (missing.empty()) return;
  // "keycode 247 =" with nothing after it is a key that gives nothing.
  std::istringstream keymap(display_.client("xmodmap", {"-pke"}).out);
  std::vector<std::string> spare;
  for (std::string line; std::getline(keymap, line);) {
    std::istringstream words(line);
    std::string keycode, number, equals, first;
    if (words >> keycode >> number >> equals && !(words >> first)) spare.push_back(number);
  }
  for (const uint32_t codePoint : missing) {
    if (spare.empty()) return;
    char keysym[16];
    // Latin-1 letters are their own keysyms, as a keyboard's are; the rest
    // are Unicode keysyms.
    std::snprintf(keysym, sizeof keysym, "0x%x", codePoint < 0x100 ? codePoint : 0x1000000 + codePoint);
    display_.client("xmodmap", {"-e", "keycode " + spare.back() + " = " + keysym});
    spare.pop_back();
    keyedLetters_.insert(codePoint);
  }
}

void XTerminal::type(const std::string& text) {
  giveKeysTo(text);
  display_.xdotool({"type", "--delay", "20", text});
}

void XTerminal::keys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"key", "--delay", "20"};
  args.insert(args.end(), names.begin(), names.end());
  display_.xdotool(args);
}

void XTerminal::pastePrimary() {
  display_.xdotool({"mousemove", "--window", window_, "20", "20"});
  display_.xdotool({"click", "2"});
}

std::string XTerminal::screen() {
  for (const std::string& name : namesIn(dumps_.path())) ::unlink(dumps_.file(name).c_str());
  keys({"F12"});
  std::string text;
  waitUntil(
      [&] {
        const std::vector<std::string> names = namesIn(dumps_.path());
        if (names.empty()) return false;
        text = qm::readFileToString(dumps_.file(names.front()));
        return !text.empty();
      },
      std::chrono::seconds(30));
  return text;
}

bool XTerminal::readOn(const std::string& text) {
  return readOnScreen([this] { return screen(); }, [this] { type(" "); }, text, std::chrono::seconds(60));
}

}  // namespace qmtest
