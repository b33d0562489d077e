/*
 * Decides which command a parsed command line asks for, and checks that the command was given a
 * fitting number of files. chosenCommand tries the option commands in a fixed order, then falls
 * back to the prompt, the laboratory scripts or the session. operandsProblem works from that
 * choice. It and examFileOf share one de-duplicated list of exam files, so a file named twice
 * counts once.
 */
#include "config/program_command.h"

#include <algorithm>
#include <vector>

#include "util/control_characters.h"

namespace qm {

namespace {

// chosenCommand checks these front to back, so the first option present wins: with both "--help"
// and "--encryptFile", the file command is chosen. kCisco is tested only after the empty check,
// and the prompt and the session have no option of their own.
constexpr ProgramCommand kByOption[] = {
    ProgramCommand::kForceArguments,        ProgramCommand::kMakePasswordIndependent,
    ProgramCommand::kEncryptFile,           ProgramCommand::kDecryptFile,
    ProgramCommand::kCreateFilePermissions, ProgramCommand::kMovingFolders,
    ProgramCommand::kFolderChallenge,       ProgramCommand::kHelp,
};

// `names` without repeats, in the order first given.
std::vector<std::string> distinct(const std::vector<std::string>& names) {
  // A linear search for each name keeps the first occurrence and its place, so "a", "b", "a" gives
  // "a", "b".
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) kept.push_back(name);
  return kept;
}

// Joins the names with ", ", passing each through escapeControlCharacters before it enters a usage
// error.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += escapeControlCharacters(name);
  }
  return text;
}

bool isFileCommand(ProgramCommand command) {
  return command == ProgramCommand::kForceArguments || command == ProgramCommand::kMakePasswordIndependent ||
         command == ProgramCommand::kEncryptFile || command == ProgramCommand::kDecryptFile;
}

bool isLinuxExercise(ProgramCommand command) {
  return command == ProgramCommand::kCreateFilePermissions || command == ProgramCommand::kMovingFolders ||
         command == ProgramCommand::kFolderChallenge;
}

// The exam files a session is given.
std::vector<std::string> examFilesOf(const CommandLine& commandLine) {
  // Operands come first, then the values of "--removeRunOnlyOnceProtections". Naming exam.txt both
  // ways yields one file after distinct, not a usage error.
  std::vector<std::string> files = commandLine.operands();
  const std::vector<std::string>& removal = commandLine.values("--removeRunOnlyOnceProtections");
  files.insert(files.end(), removal.begin(), removal.end());
  return distinct(files);
}

}  // namespace

ProgramCommand chosenCommand(const CommandLine& commandLine) {
  for (ProgramCommand command : kByOption)
    if (commandLine.has(commandOption(command))) return command;
  // Reached only when no deciding option is present. An empty command line gets the prompt; any
  // other is the laboratory scripts with "--cisco", else a session.
  if (commandLine.empty()) return ProgramCommand::kPrompt;
  if (commandLine.has("--cisco")) return ProgramCommand::kCisco;
  return ProgramCommand::kSession;
}

std::string_view commandOption(ProgramCommand command) {
  switch (command) {
    case ProgramCommand::kForceArguments: return "--forceArguments";
    case ProgramCommand::kMakePasswordIndependent: return "--makePasswordIndependent";
    case ProgramCommand::kEncryptFile: return "--encryptFile";
    case ProgramCommand::kDecryptFile: return "--decryptFile";
    case ProgramCommand::kCreateFilePermissions: return "--createFilePermissions";
    case ProgramCommand::kMovingFolders: return "--movingFolders";
    case ProgramCommand::kFolderChallenge: return "--folderChallenge";
    case ProgramCommand::kHelp: return "--help";
    case ProgramCommand::kCisco: return "--cisco";
    // The prompt and the session have no option, so callers get an empty view.
    case ProgramCommand::kPrompt:
    case ProgramCommand::kSession: break;
  }
  return {};
}

std::string operandsProblem(const CommandLine& commandLine) {
  const ProgramCommand command = chosenCommand(commandLine);
  const std::string option(commandOption(command));
  // A file command counts its own option's values and the operands together, repeats removed.
  // "--encryptFile=a.txt b.txt" lists two files and is refused, while "--encryptFile=a.txt a.txt"
  // lists one.
  if (isFileCommand(command)) {
    std::vector<std::string> files = commandLine.values(option);
    files.insert(files.end(), commandLine.operands().begin(), commandLine.operands().end());
    files = distinct(files);
    if (files.size() > 1)
      return option + " takes one file, but " + std::to_string(files.size()) + " were given: " + listed(files);
    return {};
  }
  // The three Linux exercises refuse any operand at all.
  if (isLinuxExercise(command) && !commandLine.operands().empty())
    return option + " takes no file nor other word, but was given: " + listed(commandLine.operands());
  // The help, the prompt, the laboratory scripts and sessions with "--run" or "--print" accept any
  // operands. Only an exam session goes on to the one-file check.
  if (command != ProgramCommand::kSession || commandLine.has("--run") || commandLine.has("--print")) return {};
  const std::vector<std::string> files = examFilesOf(commandLine);
  if (files.size() > 1)
    return "a run takes one exam file, but " + std::to_string(files.size()) + " were given: " + listed(files);
  return {};
}

// Empty when no exam file was named. With several, this is the first in operand-then-removal
// order, a case operandsProblem reports.
std::string examFileOf(const CommandLine& commandLine) {
  const std::vector<std::string> files = examFilesOf(commandLine);
  return files.empty() ? std::string() : files.front();
}

}  // namespace qm
