// The one-shot file commands: enciphering a question file (optionally with
// run options forced into its [CONFIG] block), making an enciphered file
// password-independent, deciphering one back to text, and the dispatch of the
// Linux exercise commands.
//
// main calls runFileActions once, after the run settings are set and before
// anything else looks at the arguments. Output goes to standard output. Main
// thread only.
#pragma once

#include "app/argument_map.h"

namespace qm {

/// Carries out the first of "--forceArguments", "--makePasswordIndependent",
/// "--encryptFile", "--decryptFile", "--createFilePermissions",
/// "--movingFolders" and "--folderChallenge" present in `args` and sets
/// `handled`, whatever the outcome; with none of them it does nothing.
/// Files written: the operand with ".qm", ".ind.qm" or ".txt" appended,
/// each replaced whole or not at all.
void runFileActions(ArgumentMap& args, bool& handled);

}  // namespace qm
