#include "support/window_run_fixture.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "gui/button_click.h"
#include "support/deadline.h"
#include "support/report_files.h"
#include "support/screen_waits.h"

namespace qmtest {

namespace {

using std::chrono::milliseconds;

// A message screen clears to this colour; the window's corner shows it.
constexpr long kMessageClear = 0x070707;

// xdotool's arguments that press `keys` in order, and those that let them go
// in the reverse order.
struct KeyChord {
  explicit KeyChord(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      down.insert(down.end(), {"keydown", key});
      up.insert(up.begin(), {"keyup", key});
    }
  }
  std::vector<std::string> down, up;
};

}  // namespace

void WindowRunTest::SetUp() {
  if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
}

void WindowRunTest::writeExamAfresh(const std::string& text) {
  std::filesystem::remove_all(dir.path());
  std::filesystem::create_directory(dir.path());
  writeExam(text);
}

void WindowRunTest::launch(std::vector<std::string> args, const std::map<std::string, std::string>& environment) {
  const std::vector<std::string> argv = quizmillCommand(args);
  RunOptions options = windowRunOptions(display, dir.path());
  for (const auto& [name, value] : environment) options.environment[name] = value;
  options.environment.try_emplace("HOME", dir.path());
  program = std::make_unique<PtyProcess>(wrapCommand ? wrapCommand(argv) : argv, options);
  window = display.findWindow("Quizmill GUI");
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << program->output();
  const SDL_Rect inside = windowInside();
  origin = ScreenPoint{inside.x, inside.y};
  size = SDL_Point{inside.w, inside.h};
}

SDL_Rect WindowRunTest::windowInside() const {
  RunOptions options;
  options.environment["DISPLAY"] = display.name();
  const RunResult info = runCommand({"/usr/bin/env", "xwininfo", "-id", window}, options);
  SDL_Rect inside{0, 0, 0, 0};
  const std::pair<const char*, int*> fields[] = {{"Absolute upper-left X", &inside.x},
                                                 {"Absolute upper-left Y", &inside.y},
                                                 {"Width", &inside.w},
                                                 {"Height", &inside.h}};
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
    for (const auto& [field, value] : fields) {
      if (name == field) *value = std::stoi(line.substr(colon + 1));
    }
  }
  return inside;
}

bool WindowRunTest::waitUntil(const std::function<bool()>& done, std::chrono::seconds limit) const {
  return qmtest::waitUntil(done, limit);
}

bool WindowRunTest::waitForScreenChange(const std::string& before, std::chrono::seconds limit) const {
  if (!qmtest::waitForScreenChange(display, before, static_cast<int>(limit.count()))) return false;
  changeSeen();
  return true;
}

std::string WindowRunTest::windowArea(const SDL_Rect& area) const {
  return display.area(origin.x + area.x, origin.y + area.y, area.w, area.h);
}

bool WindowRunTest::waitForAreaChange(const SDL_Rect& area, const std::string& before) const {
  if (!waitUntil([&] {
        const std::string now = windowArea(area);
        return !now.empty() && now != before;
      }))
    return false;
  changeSeen();
  return true;
}

std::string WindowRunTest::button() const {
  std::string shown = windowArea(buttonArea());
  if (shown != buttonSeen_) {
    buttonSeen_ = shown;
    changeSeen();
  }
  return shown;
}

void WindowRunTest::clickAndWatchButton(int x, int y, const std::string& what) {
  if (HasFatalFailure()) return;
  const std::string before = settledButton();
  display.xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  ASSERT_TRUE(waitUntil([&] {
    const std::string now = button();
    return !now.empty() && now != before;
  })) << what << "\n" << program->output();
}

void WindowRunTest::clickButton(const std::string& what) {
  if (HasFatalFailure()) return;
  const SDL_Rect area = buttonArea();
  clickAndWatchButton(area.x + area.w / 2, area.y + area.h / 2, what);
}

std::string WindowRunTest::settledButton() {
  // The page appeared no later than the last change the test saw; its
  // button's guard has run out once that is longer ago than the guard. A page
  // that keys brought may not be up yet, or may have come unseen with a
  // button like the one before: so the button is also watched from now on
  // for longer than the guard.
  const auto guard = milliseconds(qm::kButtonGuardMs + 100);
  changeSeen();
  waitUntil([&] {
    button();
    return std::chrono::steady_clock::now() - changeSeenAt_ >= guard;
  });
  return button();
}

long WindowRunTest::windowPixel(int x, int y) const { return display.pixel(origin.x + x, origin.y + y); }

bool WindowRunTest::messageScreenShown() const { return windowPixel(2, 2) == kMessageClear; }

bool WindowRunTest::waitForMessageScreen(bool shown) const {
  if (!waitUntil([&] { return messageScreenShown() == shown; })) return false;
  changeSeen();
  return true;
}

bool WindowRunTest::pageShowsItsEnd() const {
  // The thumb's bottom row against the margin just left of the thumb.
  const std::string picture = display.screen();
  const int bottom = origin.y + size.y - 1;
  const long thumb = XvfbDisplay::pixelIn(picture, origin.x + size.x - 6, bottom);
  const long margin = XvfbDisplay::pixelIn(picture, origin.x + size.x - 10, bottom);
  return thumb >= 0 && margin >= 0 && thumb != margin;
}

bool WindowRunTest::waitForSettledMessageScreen() const {
  // The screen appeared no later than the first look that saw it. A screen
  // unseen for longer than the guard may have gone and come back meanwhile,
  // so such a gap starts the count again; shorter gaps are what a busy
  // machine makes of the pauses between looks.
  const auto settled = milliseconds(qm::kButtonGuardMs + 100);
  auto since = std::chrono::steady_clock::now();
  auto lookedAt = since;
  return waitUntil([&] {
    const bool shown = messageScreenShown();
    const auto now = std::chrono::steady_clock::now();
    if (!shown || now - lookedAt > milliseconds(qm::kButtonGuardMs)) since = now;
    lookedAt = now;
    return now - since >= settled;
  }, std::chrono::seconds(60));
}

bool WindowRunTest::holdKeysUntil(const std::vector<std::string>& keys, const std::function<bool()>& taken) {
  const KeyChord chord(keys);
  display.xdotool(chord.down);
  const bool took = waitUntil(taken);
  // What `taken` saw is the keys' effect on the window.
  if (took) changeSeen();
  display.xdotool(chord.up);
  return took;
}

void WindowRunTest::leaveCardsWithAKey(int first, int last) {
  for (int card = first; card <= last; ++card) {
    const std::string shown = display.screen();
    ASSERT_FALSE(shown.empty()) << "card " << card << " has no picture";
    ASSERT_TRUE(holdKeysUntil({"a"}, [&] { return display.screen() != shown; })) << "card " << card << " stayed";
  }
}

std::string WindowRunTest::temporaryReport() const { return qmtest::temporaryReport(dir.path()); }

bool WindowRunTest::temporaryReportHolds(const std::string& text) const {
  return qmtest::temporaryReportHolds(dir.path(), text);
}

bool WindowRunTest::waitForTemporaryReport(const std::string& text) const {
  return qmtest::waitForTemporaryReport(dir.path(), text, 20);
}

std::string WindowRunTest::finalReport() const { return qmtest::finalReport(dir.path()); }

bool WindowRunTest::windowStillOpen() const {
  const RunResult found = display.xdotool({"search", "--name", "^Quizmill GUI$"});
  return found.exitStatus == 0 && !found.out.empty();
}

int WindowRunTest::finish() { return program->wait(milliseconds(60000)); }

int WindowRunTest::finishWithKeys(const std::vector<std::string>& keys) {
  const KeyChord chord(keys);
  display.xdotool(chord.down);
  const int status = finish();
  display.xdotool(chord.up);
  return status;
}

}  // namespace qmtest
