// The options file ".QMargs.cfg" of the working folder: options every run
// there takes up, under the command line, which wins (withOptionsFile).
//
// It holds one option a line, each without a value of its own: a switch
// ("--retryOff", "--terminal 0"), a flag ("--help") or "--exportToCSV".
// Blank lines and lines that begin with "#" say nothing. Any other line (an
// unknown option, one that needs a value, two options) is named in one line
// and passed over: a shared folder's file must not stop every run.
//
// An exam folder is often shared, and writable by every student so that
// reports can go beside the exam, so the file counts only when it is a regular
// file (not a link) that belongs to the user running the program or to root.
// Any other file of that name is ignored, and one line says so and why; so
// are one saved as UTF-16 and one larger than any real options file (a flag
// per line fills a few hundred bytes). Nothing is read of a file that does
// not count for its kind, owner or size.
//
// What is said goes to standard error. Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "config/command_line.h"

namespace qm {

inline constexpr const char* kOptionsFileName = ".QMargs.cfg";
inline constexpr size_t kMaxOptionsFileBytes = 64 * 1024;

/// The text of the options file at `path`, or empty when there is none, it
/// cannot be read, or it does not count (then after one line saying why).
/// What it says is appended to `note` too: a run repeats it in its
/// introduction, since the terminal is cleared when the run starts.
std::string readOptionsFile(const std::string& path, std::string& note);

/// The options that `text`, the text of the options file at `path`, gives;
/// one line says of each line passed over where it is and why, appended to
/// `note` too.
CommandLine optionsInFile(const std::string& path, std::string text, std::string& note);

/// `commandLine` with every option of `fileOptions` that it does not give
/// itself: the rule by which the options file applies.
CommandLine withOptionsFile(CommandLine commandLine, const CommandLine& fileOptions);

}  // namespace qm
