/*
 * Checks parseCommandLine against tables of argument lists: each case's words must read into an
 * expected set of options, values and operands, or into one expected error line. Options are
 * compared through shape, which flattens a CommandLine into one string in the map's name order.
 * Further tests read a parsed command line through its getters and check where password values
 * were typed. The last test feeds parsed lines to chosenCommand, operandsProblem and examFileOf,
 * to pin down which command wins and which operands are accepted.
 */
#include "config/command_line.h"

#include <gtest/gtest.h>

#include "config/program_command.h"

namespace qm {
namespace {

// The options and operands of a command line, as one text to compare:
// "--name=value" for each value given, then the operands in brackets.
std::string shape(const CommandLine& commandLine) {
  // Each value prints as "name=value " with a trailing space, and a flag or bare switch prints as
  // "name= "; no words give an empty string.
  std::string text;
  // optionNames comes in map order, so "-q10o4" prints as "-o=4 -q=10" whatever the typed order.
  for (const std::string& name : commandLine.optionNames())
    for (const std::string& value : commandLine.values(name)) text += name + "=" + value + " ";
  for (const std::string& operand : commandLine.operands()) text += "[" + operand + "] ";
  return text;
}

// Each case must parse with an empty error and flatten to its expected shape; the comments in the
// table group the rules that it pins down.
TEST(CommandLineParse, WordsReadAsOptionsValuesAndOperands) {
  const struct {
    std::vector<std::string> words;
    std::string shape;
  } cases[] = {
      // A switch never takes a file as its value, wherever it stands.
      {{"exam.txt", "--examMode"}, "--examMode= [exam.txt] "},
      {{"--examMode", "exam.txt"}, "--examMode= [exam.txt] "},
      // ... but takes 0, 1, true or false, in any case, as "--terminal 0" is taught.
      {{"--terminal", "0", "exam.txt"}, "--terminal=0 [exam.txt] "},
      {{"--examMode", "FALSE"}, "--examMode=FALSE "},
      {{"--runOnlyOnce=1"}, "--runOnlyOnce=1 "},
      // An option with a value takes the next word whatever it is, or "=".
      {{"--password", "-Secret9"}, "--password=-Secret9 "},
      {{"--password=Secret9"}, "--password=Secret9 "},
      {{"--password=a=b"}, "--password=a=b "},
      {{"--password", "--examMode"}, "--password=--examMode "},
      {{"--students", "list.txt", "exam.txt"}, "--students=list.txt [exam.txt] "},
      {{"--students", "a.txt", "--students", "b.txt"}, "--students=a.txt --students=b.txt "},
      // The one-letter options take numbers, joined or not.
      {{"-q10", "exam.qm"}, "-q=10 [exam.qm] "},
      {{"-q", "10"}, "-q=10 "},
      {{"-q10o4"}, "-o=4 -q=10 "},
      {{"-q", "-5"}, "-q=-5 "},
      // "--exportToCSV" may have a file; a word that begins with "-" is none.
      {{"exam.txt", "--exportToCSV"}, "--exportToCSV= [exam.txt] "},
      {{"exam.txt", "--exportToCSV", "out.csv"}, "--exportToCSV=out.csv [exam.txt] "},
      {{"exam.txt", "--exportToCSV", ""}, "--exportToCSV= [exam.txt] "},
      {{"--exportToCSV", "-q", "2", "exam.txt"}, "--exportToCSV= -q=2 [exam.txt] "},
      {{"--exportToCSV=out.csv"}, "--exportToCSV=out.csv "},
      // As the help's example gives it, "--csvOptionsStartOn" may have no column.
      {{"--csvOptionsStartOn", "0", "exam.txt"}, "--csvOptionsStartOn=0 [exam.txt] "},
      {{"--csvOptionsStartOn", "exam.txt"}, "--csvOptionsStartOn= [exam.txt] "},
      // "--" ends the options; "-" and "" are operands.
      {{"--", "--examMode", "-q"}, "[--examMode] [-q] "},
      {{"-", ""}, "[-] [] "},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const CommandLineParse parse = parseCommandLine(c.words);
    // The words are printed with each failure so that a broken case can be told apart from the
    // others.
    EXPECT_EQ(parse.error, "") << ::testing::PrintToString(c.words);
    EXPECT_EQ(shape(parse.commandLine), c.shape) << ::testing::PrintToString(c.words);
  }
}

// Each bad word list must give exactly this error line, including the suggestion and the escaping
// of control characters.
TEST(CommandLineParse, UsageErrorsAreOneLineThatNamesTheOption) {
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--encryptFile", "exam.txt", "--pasword", "secret"}, "unknown option --pasword; did you mean --password?"},
      {{"--exmMode"}, "unknown option --exmMode; did you mean --examMode?"},
      {{"--runOnlyonce"}, "unknown option --runOnlyonce; did you mean --runOnlyOnce?"},
      {{"exam.txt", "--exportToCvs", "out.csv"}, "unknown option --exportToCvs; did you mean --exportToCSV?"},
      {{"--makePasswordIndependant", "x.qm"},
       "unknown option --makePasswordIndependant; did you mean --makePasswordIndependent?"},
      {{"--bogusFlag"}, "unknown option --bogusFlag"},
      {{"--exmMode=1"}, "unknown option --exmMode; did you mean --examMode?"},
      {{"-password", "x"}, "unknown option -password; did you mean --password?"},
      {{"-x"}, "unknown option -x"},
      {{"-q5x"}, "unknown option -x"},
      {{"--bad\x1b[2J"}, "unknown option --bad\\033[2J"},
      {{"--password"}, "option --password needs a value"},
      {{"--password", ""}, "option --password needs a value, not an empty one"},
      {{"--password="}, "option --password needs a value, not an empty one"},
      {{"-q"}, "option -q needs a value"},
      {{"-qo", "4"}, "option -q needs a value"},
      {{"--help=1"}, "option --help takes no value"},
      {{"--examMode=yes"}, "option --examMode takes no value but 0, 1, true or false, not \"yes\""},
      // The first error is the one told.
      {{"--bogus", "--password"}, "unknown option --bogus"},
  };
  // Only the error is compared; the partial command line read before the error is not checked.
  for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.words).error, c.error) << ::testing::PrintToString(c.words);
}

TEST(CommandLineParse, SwitchesAndValuesAsTheRunReadsThem) {
  // "--examMode 0" takes the 0 as its value, so that switch is given but off, while the bare
  // "--retryOff" has an empty value and so is on.
  const CommandLine commandLine =
      parseCommandLine({"--examMode", "0", "--retryOff", "--terminal=false", "--password", "p", "--password", "q"})
          .commandLine;
  EXPECT_TRUE(commandLine.has("--examMode"));
  EXPECT_FALSE(commandLine.isOn("--examMode"));
  EXPECT_TRUE(commandLine.isOn("--retryOff"));
  EXPECT_FALSE(commandLine.isOn("--terminal"));
  // A known switch that was never given reads as off, and the value of an option that was never
  // given reads as empty.
  EXPECT_FALSE(commandLine.isOn("--mentalMode"));
  EXPECT_EQ(commandLine.value("--password"), "q");  // the last one given
  EXPECT_EQ(commandLine.value("--students"), "");
  EXPECT_FALSE(commandLine.empty());
  // No words at all make a command line with neither options nor operands.
  EXPECT_TRUE(parseCommandLine({}).commandLine.empty());
}

// Where each password was typed, so that it can be blanked in the process's
// argument list.
TEST(CommandLineParse, PasswordPlaces) {
  // Word indices here: "exam.qm" is 0, the first password value "early" is word 2, and
  // "--password=late" is word 4, its value starting after the 11 characters of "--password=".
  const CommandLine commandLine =
      parseCommandLine({"exam.qm", "--password", "early", "-q5", "--password=late"}).commandLine;
  const std::vector<ValuePlace>& places = commandLine.valuePlaces("--password");
  // ASSERT stops the test before indexing if fewer than two places were kept.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].word, 2u);
  EXPECT_EQ(places[0].offset, 0u);
  EXPECT_EQ(places[1].word, 4u);
  EXPECT_EQ(places[1].offset, 11u);
}

// Each case gives the command expected from chosenCommand and the line expected from
// operandsProblem, which is empty when the operands fit. The cases show that repeating the same
// file does not count as a second file, while two different files do.
TEST(ProgramCommand, OneCommandInAFixedOrderAndTheFilesItTakes) {
  const struct {
    std::vector<std::string> words;
    ProgramCommand command;
    std::string problem;
    std::string examFile;  // of a session
  } cases[] = {
      {{}, ProgramCommand::kPrompt, "", ""},
      {{"--encryptFile", "a.txt", "--decryptFile", "b.qm"}, ProgramCommand::kEncryptFile, "", ""},
      {{"--help", "--forceArguments", "a.txt"}, ProgramCommand::kForceArguments, "", ""},
      {{"--cisco", "--help"}, ProgramCommand::kHelp, "", ""},
      {{"--cisco", "exam.txt"}, ProgramCommand::kCisco, "", ""},
      {{"--examMode", "exam.txt"}, ProgramCommand::kSession, "", "exam.txt"},
      {{"--encryptFile", "a.txt", "b.txt", "c.txt"}, ProgramCommand::kEncryptFile,
       "--encryptFile takes one file, but 3 were given: a.txt, b.txt, c.txt", ""},
      {{"--encryptFile", "a.txt", "--encryptFile", "b.txt"}, ProgramCommand::kEncryptFile,
       "--encryptFile takes one file, but 2 were given: a.txt, b.txt", ""},
      {{"--decryptFile", "a.qm", "--decryptFile", "a.qm"}, ProgramCommand::kDecryptFile, "", ""},
      {{"--movingFolders", "30"}, ProgramCommand::kMovingFolders,
       "--movingFolders takes no file nor other word, but was given: 30", ""},
      {{"a.txt", "b.txt"}, ProgramCommand::kSession, "a run takes one exam file, but 2 were given: a.txt, b.txt",
       "a.txt"},
      {{"a.txt", "--removeRunOnlyOnceProtections", "b.txt"}, ProgramCommand::kSession,
       "a run takes one exam file, but 2 were given: a.txt, b.txt", "a.txt"},
      {{"a.txt", "--removeRunOnlyOnceProtections", "a.txt"}, ProgramCommand::kSession, "", "a.txt"},
      {{"--removeRunOnlyOnceProtections", "a.txt"}, ProgramCommand::kSession, "", "a.txt"},
      {{"--run", "for-loops-odds", "a.txt", "b.txt"}, ProgramCommand::kSession, "", "a.txt"},
  };
  // Each word list is parsed first; its parse error is not checked here, only the command, the
  // problem line and the exam file.
  for (const auto& c : cases) {
    const CommandLine commandLine = parseCommandLine(c.words).commandLine;
    EXPECT_EQ(chosenCommand(commandLine), c.command) << ::testing::PrintToString(c.words);
    EXPECT_EQ(operandsProblem(commandLine), c.problem) << ::testing::PrintToString(c.words);
    // The exam file is asked for only in the session cases.
    if (c.command == ProgramCommand::kSession) {
      EXPECT_EQ(examFileOf(commandLine), c.examFile) << ::testing::PrintToString(c.words);
    }
  }
}

}  // namespace
}  // namespace qm
