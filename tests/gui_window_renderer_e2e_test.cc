// The window's renderer end to end: on a display whose OpenGL runs on the CPU
// (Xvfb has no GPU), the real program draws with SDL's software renderer and
// keeps no GL stack in its process, neither the rasteriser's threads nor its
// libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/window_run_fixture.h"

namespace qmtest {
namespace {

class WindowRenderer : public WindowRunTest {
 protected:
  // The names of the program's threads, one a line.
  std::string threadNames() const {
    std::string names;
    const std::string tasks = "/proc/" + std::to_string(program->pid()) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      std::getline(comm, name);
      names += name + "\n";
    }
    return names;
  }
  // The GL libraries and drivers mapped into the program, one a line.
  std::string glMappings() const {
    std::set<std::string> found;
    std::ifstream maps("/proc/" + std::to_string(program->pid()) + "/maps");
    for (std::string line; std::getline(maps, line);) {
      const size_t path = line.find('/');
      if (path == std::string::npos) continue;
      for (const char* name : {"/libGL", "/libEGL", "_dri.so", "/libLLVM", "/libgallium"}) {
        if (line.find(name, path) != std::string::npos) found.insert(line.substr(path));
      }
    }
    std::string lines;
    for (const std::string& library : found) lines += library + "\n";
    return lines;
  }
};

TEST_F(WindowRenderer, WithoutAGpuTheProgramKeepsNoGlStack) {
  writeExam("[Q]Which system call creates a process?\n[1]fork()\n[0]exec()\n");
  launch({"exam.txt"});
  if (HasFatalFailure()) return;
  // The opening screen is drawn: the renderer is made.
  ASSERT_TRUE(waitForMessageScreen(true)) << program->output();
  const std::string threads = threadNames();
  EXPECT_EQ(threads.find("llvmpipe"), std::string::npos) << threads;
  EXPECT_EQ(glMappings(), "");
  EXPECT_TRUE(windowStillOpen());
}

}  // namespace
}  // namespace qmtest
