#include "commands/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "commands/deciphered_output.h"
#include "commands/exercise_commands.h"
#include "commands/plain_question_file.h"
#include "config/option_tables.h"
#include "config/program_command.h"
#include "questions/config_section.h"
#include "security/enciphered_files.h"
#include "security/file_in_pieces.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "security/report_files.h"
#include "util/control_characters.h"
#include "util/file_replacement.h"
#include "util/files.h"
#include "util/text.h"
#include "util/utf8.h"

namespace qm {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& entry : list)
    if (entry == item) return true;
  return false;
}

// Each line is one line of text, whose file names are shown with their control
// characters escaped: what a command did on standard output, what went wrong
// on standard error.
void printLine(const std::string& line) { std::printf("%s\n", escapeControlCharacters(line).c_str()); }
void printError(const std::string& line) { std::fprintf(stderr, "%s\n", escapeControlCharacters(line).c_str()); }

// The operand of a file command must be a regular file below 2 GiB that can
// be opened for reading; otherwise the command's `failure` line names it and
// says why, as a run does.
bool checkOperand(const std::string& operand, const std::string& failure) {
  if (operand.empty()) {
    printError(failure + "Invalid file name or file doesn't exist...");
    return false;
  }
  const FileInPieces file(operand);
  if (file.whyUnreadable().empty()) return true;
  printError(failure + unreadableFileLine(operand, file.whyUnreadable()));
  return false;
}

bool isPositiveInt32(const std::string& value) {
  if (!isNumber(value)) return false;
  const size_t digits = value.size() - std::min(value.find_first_not_of('0'), value.size());
  if (digits == 0 || digits > 10) return false;
  return std::stoll(value) <= 2147483647LL;
}

// The [CONFIG] settings the run options given force, key to value. A class
// list writes reports on, whatever "--writeReport" says.
std::unordered_map<std::string, std::string> forcedSettings(const CommandLine& commandLine) {
  std::unordered_map<std::string, std::string> settings;
  for (const auto& [option, key] : optionConfigKeys()) {
    if (!commandLine.has(option)) continue;
    const std::string& value = commandLine.value(option);
    if (contains(booleanOptions(), option))
      settings[key] = toLower(value) == "false" || value == "0" ? "0" : "1";
    else if (contains(numericOptions(), option) && isPositiveInt32(value))
      settings[key] = value;
    else if (contains(webUrlOptions(), option))
      settings[key] = value;
  }
  if (commandLine.has("--students")) settings[optionConfigKeys().at("--writeReport")] = "1";
  return settings;
}

// The file's [CONFIG] block with the forced settings, the report password of
// the password in use and the decryptable switch.
ConfigSection rewrittenBlock(const ExamKeys& keys, ConfigSection block,
                             const std::unordered_map<std::string, std::string>& forced, bool notDecryptable) {
  for (const auto& [key, value] : forced) block.settings[key] = value;
  block.settings["reportPassword"] = reportPasswordFor(keys, keys.currentPassword);
  block.settings["decryptable"] = notDecryptable ? "0" : "1";
  return block;
}

// A block is written only when it reads back exactly as it was written: a
// key or value that holds ";", "=", a line break or "[/CONFIG]" would be cut
// or end the block early, and the settings after it would be lost unseen.
void printNothingWritten(const std::string& failure, const std::string& why) {
  printError(failure + why + ", nothing was written...");
}

// Nor may a value hold what a run would take as damage in the deciphered
// text: a control character, or bytes that are not UTF-8.
bool holdsNoText(const std::string& value) {
  return firstMalformedUtf8(value) != std::string::npos ||
         std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool refuseUnwritableForced(const ConfigSection& block, const std::unordered_map<std::string, std::string>& forced) {
  for (const auto& [key, value] : forced) {
    if (!block.canHold(value)) {
      printNothingWritten("Operation failed: ",
                          "The value of --" + key + " can't hold \";\", \"=\", a line break or \"[/CONFIG]\"");
      return true;
    }
    if (holdsNoText(value)) {
      std::fputs(("Operation failed: The value of --" + key +
                  " can't hold a control character or bytes that aren't UTF-8, nothing was written...\n")
                     .c_str(),
                 stderr);
      return true;
    }
  }
  return false;
}

// The file's own settings hold no ";", "=" or line break once read, but may
// hold "[/CONFIG]" once its line breaks are gone.
bool refuseUnwritableBlock(const ConfigSection& block, const std::string& failure) {
  const std::optional<std::string> key = block.unwritableKey();
  if (!key) return false;
  printNothingWritten(failure, "The [CONFIG] setting \"" + *key +
                                   "\" holds \"[/CONFIG]\" once its line breaks are removed");
  return true;
}

// An output never takes the place of its input, nor of a device.
bool refuseOutput(const std::string& output, const std::string& input, const std::string& failure) {
  const std::string refusal = outputRefusal(output, {input});
  if (refusal.empty()) return false;
  printNothingWritten(failure, "The file " + output + " " + refusal);
  return true;
}

void printHashLines(const ExamKeys& keys, const CommandLine& commandLine) {
  const std::string keyText = derivedKeyText(keys, keys.currentPassword);
  printLine("This is the hash to start the exams: " + keyText.substr(0, 32));
  if (commandLine.has("--showFullHash")) printLine("The full SHA2 hash was: " + keyText);
}

// A run names its reports after the exam: one of a name too long for that
// cuts their names short, which the teacher hears of before handing it out.
void warnOfShortReportNames(const std::string& exam) {
  if (reportNamesCutShort(exam))
    printError("The reports of the exam " + exam +
               " will have names cut short, as its name is too long to name them after it whole...");
}

void printNotDecryptable(bool notDecryptable) {
  if (notDecryptable)
    printLine("Attention!!! This file can't be decrypted later as you have --notDecrypted turned on...");
}

// Enciphers the plain question file `file` into file + ".qm", its block
// rewritten with the `forced` settings, in a form that a run reads back as
// its text. False, with its line printed, when the file is refused or the
// enciphered file cannot be made; an earlier file at that name then stays.
bool encipherPlainFile(const ExamKeys& keys, const std::string& file,
                       const std::unordered_map<std::string, std::string>& forced, bool notDecryptable,
                       const std::string& failure) {
  if (refuseOutput(file + ".qm", file, failure)) return false;
  PlainQuestionFile text(file);
  if (!text.open(failure)) return false;
  const ConfigSection block = rewrittenBlock(keys, text.block(), forced, notDecryptable);
  if (refuseUnwritableForced(block, forced) || refuseUnwritableBlock(block, failure)) return false;
  text.useBlock(block.toString());
  FileReplacement output(file + ".qm");
  CipherTextFile sink(output);
  const EncipherOutcome outcome = encipherQuestionText(keys, text, keys.currentPassword, false, sink);
  if (outcome == EncipherOutcome::kUnreadable || (outcome == EncipherOutcome::kWritten && !text.unchanged())) {
    printNothingWritten(failure, "The file " + file + " can't be read: " + text.whyUnreadable());
    return false;
  }
  if (outcome == EncipherOutcome::kNoQuestion) {
    printNothingWritten(failure, "The file " + file + " holds no question ([Q])");
    return false;
  }
  if (outcome == EncipherOutcome::kNeverReadsBack) {
    printNothingWritten(failure, "The encrypted file wouldn't read back as the same text");
    return false;
  }
  if (outcome != EncipherOutcome::kWritten || !output.commit()) {
    printError(failure + "The file " + file + ".qm couldn't be written" + systemReason(output.error()) + "...");
    return false;
  }
  return true;
}

bool usingDefaultPassword(const ExamKeys& keys) { return keys.currentPassword == keys.defaultPassword; }

// Each command answers whether it did its work; a failure or a refusal has
// printed its line by then.
bool forceArguments(const ExamKeys& keys, const CommandLine& commandLine, const std::string& file) {
  if (!checkOperand(file, "Operation failed: ")) return false;
  const bool notDecryptable = commandLine.has("--notDecryptable");
  if (!encipherPlainFile(keys, file, forcedSettings(commandLine), notDecryptable, "Operation failed: ")) return false;

  printLine("The arguments were forced, and can't be changed anymore when running the exams...");
  printLine(usingDefaultPassword(keys) ? "Encryption done using the default password..."
                                       : "Encryption done using the password provided by the user...");
  printLine("Output file saved as: " + file + ".qm");
  if (commandLine.has("--password"))
    printLine("Don't forget to execute an history -d -2 to clear this command with password in it...");
  printHashLines(keys, commandLine);
  printNotDecryptable(notDecryptable);
  warnOfShortReportNames(file + ".qm");
  return true;
}

bool makeFilePasswordIndependent(const ExamKeys& keys, const std::string& file) {
  if (!checkOperand(file, "Operation failed: ") || refuseOutput(file + ".ind.qm", file, "Operation failed: "))
    return false;
  // A copy of a copy would only grow its name: the first opens as well.
  if (isPasswordIndependentFile(keys, file)) {
    printNothingWritten("Operation failed: ", "The file " + file + " is password-independent already");
    return false;
  }
  if (!makePasswordIndependent(keys, file, file + ".ind.qm")) {
    printError("Failed to make this file password-independent...");
    return false;
  }
  warnOfShortReportNames(file + ".ind.qm");
  return true;
}

bool encryptFile(const ExamKeys& keys, const CommandLine& commandLine, const std::string& file) {
  if (!checkOperand(file, "Encryption failed: ")) return false;
  const bool notDecryptable = commandLine.has("--notDecryptable");
  if (!encipherPlainFile(keys, file, {}, notDecryptable, "Encryption failed: ")) return false;

  printLine(usingDefaultPassword(keys) ? "Encrypting file using the default password (used on reports also)..."
                                       : "Encrypting file using the password \"" +
                                             maskedPassword(keys.currentPassword) + "\" (used on reports also)...");
  printLine("Encrypted file saved as: " + file + ".qm.");
  printLine("Don't forget to execute an history -d -2 to clear this command...");
  printHashLines(keys, commandLine);
  printNotDecryptable(notDecryptable);
  warnOfShortReportNames(file + ".qm");
  return true;
}

// The text is written as it is deciphered, to a temporary file that takes
// the output's name only once the whole text has validated and may be
// deciphered.
bool decryptFile(const ExamKeys& keys, const std::string& file) {
  if (!checkOperand(file, "Decryption failed: ") || refuseOutput(file + ".txt", file, "Decryption failed: "))
    return false;
  const std::string& password = keys.currentPassword;
  printError(usingDefaultPassword(keys)
                 ? "Decrypting the file using the default password..."
                 : "Decrypting the file using the password \"" + maskedPassword(password) + "\"...");
  DecipheredOutput output(file + ".txt");
  DecipherOutcome opened;
  if (!decipherAndValidate(keys, output, file, password, true, true, &opened)) return false;
  if (output.forbidden()) {
    std::fwrite(kDecipheringRefused.data(), 1, kDecipheringRefused.size(), stderr);
    return false;
  }
  // A deciphered report is still a student's answers: for its owner alone,
  // as the report itself.
  if (opened.validPassword == reportPasswordFor(keys, keys.currentPassword) || file.ends_with(".report.qm"))
    output.setMode(kReportMode);
  // A password-independent file's trailer is cut, also one made under other
  // installation settings (readIndependentKey says when a file is too short
  // to hold one).
  readIndependentKey(keys, file, true);
  const size_t trailer = opened.keyBlock != KeyBlockState::kNone ? kIndependentTrailerSize : 0;
  if (!output.commit(trailer)) {
    printError("Decryption failed: The file " + file + ".txt couldn't be written" + systemReason(output.error()) +
               "...");
    return false;
  }
  printLine("Decrypted file saved as " + file + ".txt...");
  return true;
}

}  // namespace

std::optional<int> runFileActions(const CommandLine& commandLine, const ExamKeys& keys, const DrawSource& draw) {
  const ProgramCommand command = chosenCommand(commandLine);
  // The prompt and the session name no command option, and no file here.
  const std::string_view option = commandOption(command);
  const std::string file = option.empty() ? std::string() : commandLine.value(option);
  bool done = true;
  switch (command) {
    case ProgramCommand::kForceArguments:
      done = forceArguments(keys, commandLine, file);
      break;
    case ProgramCommand::kMakePasswordIndependent:
      done = makeFilePasswordIndependent(keys, file);
      break;
    case ProgramCommand::kEncryptFile:
      done = encryptFile(keys, commandLine, file);
      break;
    case ProgramCommand::kDecryptFile:
      done = decryptFile(keys, file);
      break;
    // The exercise commands only print: a failed write of standard output is
    // told at the end.
    case ProgramCommand::kCreateFilePermissions:
      runCreateFilePermissionsCommand(commandLine, draw);
      break;
    case ProgramCommand::kMovingFolders:
      runMovingFoldersCommand(commandLine, draw);
      break;
    case ProgramCommand::kFolderChallenge:
      runFolderChallengeCommand(commandLine, draw);
      break;
    default:
      return std::nullopt;
  }
  return done ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace qm
