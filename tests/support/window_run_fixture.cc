#include "support/window_run_fixture.h"

#include <thread>
#include <utility>

namespace qmtest {

using std::chrono::milliseconds;

void WindowRunTest::SetUp() {
  if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
}

void WindowRunTest::launch(std::vector<std::string> args, const std::map<std::string, std::string>& environment) {
  args.insert(args.begin(), quizmillBinary());
  RunOptions options;
  options.workingDirectory = dir.path();
  options.environment = environment;
  options.environment["DISPLAY"] = display.name();
  options.environment.try_emplace("HOME", dir.path());
  options.unsetEnvironment = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"};
  // The software rasteriser behind OpenGL, which the window tries before it
  // takes the software renderer: one thread, so that runs side by side do
  // not starve each other.
  options.environment["LP_NUM_THREADS"] = "1";
  // Under the sanitizers: what the system's display libraries keep until
  // exit is not a leak of ours.
  options.environment["LSAN_OPTIONS"] =
      "suppressions=" + std::string(QM_SOURCE_DIR) + "/tests/fixtures/third_party_leaks.supp:print_suppressions=0";
  program = std::make_unique<PtyProcess>(args, options);
  window = display.findWindow("Quizmill GUI");
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << program->output();
}

std::string WindowRunTest::stillScreen(std::chrono::seconds limit) const {
  std::string last = display.screen();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(200));
    std::string now = display.screen();
    if (now == last) return now;
    last = std::move(now);
  }
  return {};
}

bool WindowRunTest::waitForScreenChange(const std::string& before, std::chrono::seconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (display.screen() != before) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return false;
}

bool WindowRunTest::windowStillOpen() const {
  const RunResult found = display.xdotool({"search", "--name", "^Quizmill GUI$"});
  return found.exitStatus == 0 && !found.out.empty();
}

int WindowRunTest::finish() { return program->wait(milliseconds(30000)); }

}  // namespace qmtest
