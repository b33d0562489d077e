// Report files of an exam run: a plain copy and an enciphered twin (".qm"
// appended, under reportPassword, always written).
//
// Called by the session driver for the final report, by the terminal question
// loop for the temporary report after every question, and by the graphical
// runner for both. Main thread only (reads the settings and the clock).
//
// Each file is written to a temporary file and renamed over the old one, so a
// crash or a full disk mid-write never destroys the previous copy. The caller
// prints where the files went, or, when saveReport answers false,
// reportNotSavedMessage in place of that line.
#pragma once

#include <string>

namespace qm {

/// Writes `text` to `path` when `plain` is set or the password in use is empty
/// or the default one, and always enciphered to `path` + ".qm". An empty
/// `path` is first set to currentFile + "." + local time "%Y%m%d-%H%M%S" +
/// ".report" (the caller's variable receives the name). True when every file
/// it meant to write was written.
bool saveReport(std::string& path, const std::string& text, bool plain);

/// "The report couldn't be saved as \"<path>\" or \"<path>.qm\"...\n"
std::string reportNotSavedMessage(const std::string& path);

}  // namespace qm
