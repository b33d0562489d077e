// What main does once the start-up tables exist: read the options file and
// the command line, set the run settings, and hand over to the one thing the
// run is for (a file command, the help, the prompt, the laboratory scripts or
// an exam session).
#pragma once

#include "config/argument_map.h"

namespace qm {

/// Sets the run settings from `args` (boolean options, password, question
/// range, run-only-once, mode exclusions, the students' report switch and the
/// graphical mode), in that order.
void applyRunOptions(ArgumentMap& args);

/// Every key of `args` that names an existing file becomes in turn the
/// current file; a password-independent one makes its start hash the password
/// in use while it is the current file. So does the exam that
/// "--removeRunOnlyOnceProtections" named, before the keys.
void pickQuestionFile(const ArgumentMap& args);

/// The whole program after start-up. Blanks the value of "--password" in
/// `argv` once read. Returns the exit status: 1 at once when the installation
/// settings cannot be used, a file command's own status when one was given,
/// 0 after the help, the prompt or the laboratory scripts, else the exam
/// session's through exitStatusFor (its orderly stop's, or 0 when it ran; 1
/// in place of 0 when the run noted a failure).
int runProgram(int argc, char** argv);

}  // namespace qm
