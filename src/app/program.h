// What main does once the start-up tables exist: read the command line and
// the options file, make the run settings, and hand over to the one thing the
// run is for (a file command, the help, the prompt, the laboratory scripts or
// an exam session).
#pragma once

#include <string>

#include "config/command_line.h"
#include "config/settings.h"

namespace qm {

/// The run settings of `commandLine` (boolean options, question range,
/// run-only-once, class list, mode exclusions and the graphical mode), in that
/// order.
RunSettings applyRunOptions(const CommandLine& commandLine);

/// Makes the password in use of `exam` the one "--password" gives, or its
/// default password.
void choosePassword(const CommandLine& commandLine, ExamInUse& exam);

/// Makes `file` the current file of `exam`; a password-independent one makes
/// its start hash the password in use, as the password it opens with.
void makeCurrentFile(ExamInUse& exam, const std::string& file);

/// The whole program after start-up. Blanks the value of "--password" in
/// `argv` once read. Returns the exit status: 2 at once for a usage error
/// (an unknown option, a value missing, a file too many, an unknown exercise
/// or language), 1 when the installation settings cannot be used or the file
/// to run does not exist, a file command's own status when one was given, 0
/// after the help, the prompt or the laboratory scripts, else the exam
/// session's (its orderly stop's, or 0 when it ran; 1 in place of 0 when its
/// final report was written nowhere or a failure did not stop it).
int runProgram(int argc, char** argv);

}  // namespace qm
