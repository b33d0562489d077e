#include "support/report_files.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "util/files.h"

namespace qmtest {

std::string temporaryReport(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".temp.startedAt.") != std::string::npos && name.ends_with(".report"))
      return qm::readFileToString(entry.path().string());
  }
  return {};
}

bool temporaryReportHolds(const std::string& folder, const std::string& text) {
  return temporaryReport(folder).find(text) != std::string::npos;
}

bool waitForTemporaryReport(const std::string& folder, const std::string& text, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (temporaryReportHolds(folder, text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace qmtest
