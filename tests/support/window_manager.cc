#include "support/window_manager.h"

#include <chrono>

#include "support/deadline.h"

namespace qmtest {

WindowManager::WindowManager(const XvfbDisplay& display) {
  if (!programOnPath("openbox") || !programOnPath("xprop")) {
    missing_ = "openbox or xprop is not installed (packages openbox and x11-utils)";
    return;
  }
  RunOptions options;
  options.environment["DISPLAY"] = display.name();
  options.environment["HOME"] = home_.path();
  options.environment["XDG_CONFIG_HOME"] = home_.file(".config");
  RunOptions probe;
  probe.environment["DISPLAY"] = display.name();
  probe.timeout = std::chrono::milliseconds(10000);
  // A window manager names itself on the root window once it manages it. One
  // that was killed before this one leaves its name there: it goes first, so
  // that the wait below is for this one.
  runCommand({"/usr/bin/env", "xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"}, probe);
  process_ = std::make_unique<PtyProcess>(std::vector<std::string>{"/usr/bin/env", "openbox"}, options);
  const auto managing = [&] {
    const RunResult check = runCommand({"/usr/bin/env", "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, probe);
    return check.exitStatus == 0 && check.out.find("window id") != std::string::npos;
  };
  if (waitUntil(managing, std::chrono::seconds(20), std::chrono::milliseconds(50))) return;
  failure_ = "openbox did not start on " + display.name() + ":\n" + process_->output();
}

}  // namespace qmtest
