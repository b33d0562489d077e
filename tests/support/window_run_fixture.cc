#include "support/window_run_fixture.h"

#include <utility>

#include "support/screen_waits.h"

namespace qmtest {

using std::chrono::milliseconds;

void WindowRunTest::SetUp() {
  if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
}

void WindowRunTest::launch(std::vector<std::string> args, const std::map<std::string, std::string>& environment) {
  args.insert(args.begin(), quizmillBinary());
  RunOptions options = windowRunOptions(display, dir.path());
  for (const auto& [name, value] : environment) options.environment[name] = value;
  options.environment.try_emplace("HOME", dir.path());
  program = std::make_unique<PtyProcess>(args, options);
  window = display.findWindow("Quizmill GUI");
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << program->output();
}

std::string WindowRunTest::stillScreen(std::chrono::seconds limit) const {
  return qmtest::stillScreen(display, static_cast<int>(limit.count()));
}

bool WindowRunTest::waitForScreenChange(const std::string& before, std::chrono::seconds limit) const {
  return qmtest::waitForScreenChange(display, before, static_cast<int>(limit.count()));
}

bool WindowRunTest::windowStillOpen() const {
  const RunResult found = display.xdotool({"search", "--name", "^Quizmill GUI$"});
  return found.exitStatus == 0 && !found.out.empty();
}

int WindowRunTest::finish() { return program->wait(milliseconds(30000)); }

}  // namespace qmtest
