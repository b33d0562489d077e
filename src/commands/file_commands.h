// The one-shot file commands: enciphering a question file (optionally with
// run options forced into its [CONFIG] block), making an enciphered file
// password-independent, deciphering one back to text, and the dispatch of the
// Linux exercise commands.
//
// main calls runFileActions once, after the run settings are set and before
// anything else looks at the command line. What a command did goes to
// standard output, its failures, refusals and warnings to standard error.
// Main thread only.
#pragma once

#include <optional>

#include "config/command_line.h"
#include "config/exam_keys.h"
#include "util/run_random.h"

namespace qm {

/// Carries out the first of "--forceArguments", "--makePasswordIndependent",
/// "--encryptFile", "--decryptFile", "--createFilePermissions",
/// "--movingFolders" and "--folderChallenge" given (chosenCommand) and answers
/// the exit status the program ends with: EXIT_SUCCESS when the command did
/// its work, EXIT_FAILURE when it failed or refused (its message is printed
/// by then). With none of them present it does nothing and answers nothing.
/// Files written: the operand with ".qm", ".ind.qm" or ".txt" appended,
/// each replaced whole or not at all; an enciphered one only in a form that a
/// run reads back as its text (encipherQuestionText), a file without "[Q]"
/// never. The file commands encipher and decipher with `keys` (under their
/// currentPassword); the exercise commands draw from `draw`.
std::optional<int> runFileActions(const CommandLine& commandLine, const ExamKeys& keys, const DrawSource& draw);

}  // namespace qm
