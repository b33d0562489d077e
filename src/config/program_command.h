// What a command line asks the program to do: one command, chosen by a fixed
// order when it names several, and the files it works on.
#pragma once

#include <string>
#include <string_view>

#include "config/command_line.h"

namespace qm {

/// In the order that decides between several: the file commands, the Linux
/// exercise commands, the help, the prompt of an empty command line, the
/// laboratory scripts, and the session (an exam, or the programming
/// exercises of "--run" and "--print").
enum class ProgramCommand {
  kForceArguments,
  kMakePasswordIndependent,
  kEncryptFile,
  kDecryptFile,
  kCreateFilePermissions,
  kMovingFolders,
  kFolderChallenge,
  kHelp,
  kPrompt,
  kCisco,
  kSession,
};

ProgramCommand chosenCommand(const CommandLine& commandLine);

/// The option that names `command` ("--encryptFile"); empty for the prompt
/// and the session.
std::string_view commandOption(ProgramCommand command);

/// The usage error in the files the chosen command is given, or empty: a
/// file command takes its one file and nothing more, a Linux exercise command
/// takes none, and an exam run one exam file (the operand, or the file
/// "--removeRunOnlyOnceProtections" names). The help, the laboratory scripts
/// and the programming exercises pass over any file named with them.
std::string operandsProblem(const CommandLine& commandLine);

/// The exam a session runs: the one file named, or empty.
std::string examFileOf(const CommandLine& commandLine);

}  // namespace qm
