// The options file ".QMargs.cfg" of the working folder: flags every run there
// takes up (buildArgumentMap merges them under the command line).
//
// An exam folder is often shared, and writable by every student so that
// reports can go beside the exam, so the file counts only when it is a regular
// file (not a link) that belongs to the user running the program or to root.
// Any other file of that name is ignored, and one line says so and why; so
// are one saved as UTF-16 and one larger than any real options file (a flag
// per line fills a few hundred bytes). Nothing is read of a file that does
// not count for its kind, owner or size.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>

namespace qm {

inline constexpr const char* kOptionsFileName = ".QMargs.cfg";
inline constexpr size_t kMaxOptionsFileBytes = 64 * 1024;

/// The text of the options file at `path`, or empty when there is none, it
/// cannot be read, or it does not count (then after one line saying why).
std::string readOptionsFile(const std::string& path);

/// The line the last readOptionsFile said, or empty. A run repeats it in its
/// introduction, since the terminal is cleared when the run starts.
const std::string& optionsFileNote();
/// Empties the note, as before any file was read (initGlobalState).
void clearOptionsFileNote();

}  // namespace qm
