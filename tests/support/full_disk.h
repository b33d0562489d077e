// A small, full file system for the tests of what the program says when its
// writes fail for want of room: in a mount namespace of its own, a tmpfs of a
// few pages is mounted on a test's folder and filled, so that the machine's
// own file systems are never touched. Needs root; tests skip without it.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

/// `argv` as a command that runs it with `folder` full: a small tmpfs is
/// mounted on the folder in a private mount namespace, what the folder held
/// is copied onto it, and a filler file takes the rest of its room. When
/// `argv` ends, the folder is given what the tmpfs then held, less the
/// filler, for the test to look at; the command ends with `argv`'s status.
std::vector<std::string> onAFullDisk(const std::string& folder, const std::vector<std::string>& argv);

/// Empty when onAFullDisk works here, else why it does not (the test then
/// skips).
std::string whyNoFullDisk();

}  // namespace qmtest
