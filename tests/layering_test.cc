// The folders under src/ are the program's layers. An include of a program
// source points to its own layer or a lower one, never up, so that each layer
// can be read, built and tested with only what lies below it. This is the one
// place where the order is written down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "util/files.h"

namespace {

namespace fs = std::filesystem;

// From the ground up. The two front ends, the terminal's and the window's,
// stand side by side on the exam engine: neither includes the other.
const std::vector<std::vector<std::string>> kLayers = {
    {"util"}, {"config"}, {"security"}, {"questions"}, {"exercises"}, {"commands"}, {"session"},
    {"terminal", "gui"}, {"app"}};

struct Layer {
  int rank = -1;  // -1: no layer
  std::string folder;
};

// The layer of a path relative to src/ (its first folder).
Layer layerOf(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  for (size_t rank = 0; rank < kLayers.size(); ++rank)
    if (std::find(kLayers[rank].begin(), kLayers[rank].end(), top) != kLayers[rank].end())
      return {static_cast<int>(rank), top};
  return {};
}

bool isTestSource(const fs::path& path) { return path.stem().string().ends_with("_test"); }

struct Finding {
  std::string file;
  std::string include;
  std::string why;
};

// Every program source under `root` that sits outside the layers, and every
// include of one that points to a higher layer.
std::vector<Finding> layeringFaults(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Finding> faults;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || isTestSource(path)) continue;
    const std::string extension = path.extension().string();
    if (extension != ".h" && extension != ".cc") continue;
    const std::string relative = fs::relative(path, root).generic_string();
    const Layer layer = layerOf(relative);
    if (layer.rank < 0) {
      faults.push_back({relative, "", "lies in no layer"});
      continue;
    }
    std::istringstream lines(qm::readFileToString(path.string()));
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
      if (!std::regex_search(line, match, kInclude)) continue;
      const std::string include = match[1];
      if (!fs::exists(root / include)) continue;  // not one of ours
      const Layer target = layerOf(include);
      if (target.rank > layer.rank || (target.rank == layer.rank && target.folder != layer.folder))
        faults.push_back({relative, include, layer.folder + " may not include " + target.folder});
    }
  }
  return faults;
}

std::string describe(const std::vector<Finding>& faults) {
  std::string text;
  for (const Finding& f : faults) {
    text += "src/" + f.file;
    if (!f.include.empty()) text += ": #include \"" + f.include + "\"";
    text += ": " + f.why + "\n";
  }
  return text;
}

TEST(Layering, NoIncludeOfTheProgramPointsUp) {
  const std::vector<Finding> faults = layeringFaults(fs::path(QM_SOURCE_DIR) / "src");
  EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST(Layering, TheCheckFindsAnIncludeThatPointsUpAndAFolderOutsideTheLayers) {
  qmtest::TempDir dir;
  const fs::path root = dir.path();
  for (const char* folder : {"util", "config", "session", "gui/exam", "terminal", "extras"})
    fs::create_directories(root / folder);
  dir.write("util/text.h", "#pragma once\n");
  dir.write("config/settings.h", "#include \"util/text.h\"\n#include <string>\n");
  dir.write("gui/exam/screen.h", "#include \"session/driver.h\"\n");
  dir.write("session/driver.h", "#include \"config/settings.h\"\n#include \"gui/exam/screen.h\"\n");
  dir.write("session/driver_test.cc", "#include \"gui/exam/screen.h\"\n");  // tests may reach anywhere
  dir.write("util/text.cc", "  #  include \"config/settings.h\"\n#include \"missing/elsewhere.h\"\n");
  dir.write("extras/tool.cc", "\n");
  dir.write("terminal/pages.cc", "#include \"session/driver.h\"\n#include \"gui/exam/screen.h\"\n");  // a peer

  std::vector<std::string> found;
  for (const Finding& f : layeringFaults(root)) found.push_back(f.file + " " + f.include);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"extras/tool.cc ", "session/driver.h gui/exam/screen.h",
                                             "terminal/pages.cc gui/exam/screen.h", "util/text.cc config/settings.h"}));
}

}  // namespace
