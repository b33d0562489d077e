/*
 * Tests the folder challenge through its two entry points. A stored fixture fixes the output for
 * zero changes, and scripted draws pin down the order of the sections. Seeded draws check the
 * change cap and the rename rules. A table of tiny trees walks the sibling-name cases draw by
 * draw. Bash runs check that the printed script builds exactly the folders its mkdir lines promise
 * and that the hinted commands print the stated digests.
 */
#include "commands/folder_challenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/linux_exercises.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::builtInFolderTree;
using qmtest::ScriptedDraws;
using qmtest::SeededDraws;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  splitByChar(lines, text, '\n');
  return lines;
}

// Counts lines that contain `part` anywhere, not lines equal to it.
size_t countLines(const std::string& text, const std::string& part) {
  const std::vector<std::string> lines = linesOf(text);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// With a count of zero, the output must match the fixture byte for byte.
TEST(FolderChallenge, NoChangeGivesTheFixedScript) {
  ScriptedDraws draws{};
  const std::string golden =
      readFileToString(std::string(QM_SOURCE_DIR) + "/tests/fixtures/folder_challenge_no_changes.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(folderChallengeOutput(0, draws), golden);
}

// The rename step draws 0, which picks folder 0 (the root), then draws 8, which toggles index 8 %
// 9 of "GNU-Linux", the 'x'. The first two draws are used by the move step.
TEST(FolderChallenge, ScriptListsTheMovesThenTheRenamesThenTheFolders) {
  // Ubuntu moves under Red Hat; the root becomes GNU-LinuX.
  ScriptedDraws draws{20, 41, 0, 8};
  const std::string out = folderChallengeOutput(1, draws);
  // rfind with a start of 0 only matches at position 0, so this checks a prefix.
  EXPECT_EQ(out.rfind("#!/bin/python\nquit()\n\n#Changes Done: \n#Ubuntu moved from Debian to Red\\ Hat\n\n"
                      "#GNU-Linux had its name changed...\n\nmkdir GNU-LinuX/\nmkdir GNU-LinuX/Beehive/\n",
                      0),
            0u);
  EXPECT_NE(out.find("\nmkdir GNU-LinuX/Red\\ Hat/Ubuntu/Kubuntu/\n"), std::string::npos);
  // No path may still start with the old root name.
  EXPECT_EQ(out.find("GNU-Linux/"), std::string::npos);
  EXPECT_EQ(countLines(out, "mkdir "), 91u);
}

// The built-in tree has 91 folders, so 200 is cut to 91 - 1 = 90.
TEST(FolderChallenge, TooManyChangesAreCutToOneLessThanTheFolders) {
  SeededDraws draws(5);
  const std::string out = folderChallengeOutput(200, draws);
  EXPECT_EQ(out.rfind("#!/bin/python\nquit()\n\n#You asked 200 folder changes, but their number had to be cut to 90 "
                      "due to lack of folders to change...\n\n#Changes Done: \n",
                      0),
            0u);
  const size_t moves = countLines(out, " moved from ");
  // Moves can fall short of the count; only then must the script say how many were made.
  if (moves < 90) {
    EXPECT_EQ(countLines(out, "#Only " + std::to_string(moves) + " of the 90 folder moves"), 1u);
  }
  // Renames reach the full count here because each of the 90 renames picks a folder not yet
  // picked.
  EXPECT_EQ(countLines(out, " had its name changed..."), 90u);
  EXPECT_EQ(countLines(out, "mkdir "), 91u);
}

// Over 20 seeds, renaming 90 of the 91 folders must change exactly 90 names, each only in letter
// case, and each must be listed by its old name.
TEST(FolderChallenge, RenamesChangeOnlyTheCaseOfDistinctFolders) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeededDraws draws(seed);
    FolderTree tree = builtInFolderTree();
    const FolderTree original = tree;
    std::string script;
    renameFoldersByCase(90, script, tree, draws);
    int changed = 0;
    for (const auto& [id, name] : tree.names) {
      const std::string& before = original.names.at(id);
      if (name == before) continue;
      ++changed;
      EXPECT_EQ(toLower(name), toLower(before));
      EXPECT_NE(script.find("#" + before + " had its name changed...\n"), std::string::npos);
    }
    EXPECT_EQ(changed, 90);
    EXPECT_EQ(countLines(script, " had its name changed..."), 90u);
  }
}

TEST(FolderChallenge, ARenameNeverCopiesASiblingsName) {
  struct Case {
    const char* tree;
    int count;
    std::vector<int> draws;
    std::string script;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // "ab" to "Ab" is a sibling's name; one more change gives "AB".
      {"R\n\tab\n\tAb\n\taB\n", 1, {1, 0, 1}, "#ab had its name changed...\n", {"R", "AB", "Ab", "aB"}},
      // A change of a character that is no letter changes nothing: draw again.
      {"R\n\t1a\n", 1, {1, 0, 1}, "#1a had its name changed...\n", {"R", "1A"}},
      // "a" and "A" have no free case form and "42" none at all: only the root is renamed.
      {"R\n\ta\n\tA\n\t42\n", 4, {2, 0, 0, 1, 0, 3}, "#R had its name changed...\n", {"r", "a", "A", "42"}},
      // Nothing to draw from.
      {"", 2, {}, "", {}},
  };
  for (const Case& c : cases) {
    FolderTree tree;
    parseFolderTree(tree, c.tree, "\n");
    ScriptedDraws draws(c.draws);
    std::string script;
    renameFoldersByCase(c.count, script, tree, draws);
    EXPECT_EQ(script, c.script) << c.tree;
    std::vector<std::string> names;
    for (int id = 0; id < static_cast<int>(tree.names.size()); ++id) names.push_back(tree.names.at(id));
    EXPECT_EQ(names, c.names) << c.tree;
    // Every scripted draw must be used, so a case cannot pass by stopping early.
    EXPECT_EQ(draws.remaining(), 0u) << c.tree;
  }
}

// The script as the student repairs its head: without the first two lines.
std::string repairedScript(const std::string& output) {
  // The offset 7 is the length of "quit()\n", so the shebang and quit lines are both dropped.
  const size_t body = output.find("quit()\n");
  return output.substr(body + 7);
}

std::set<std::string> foldersUnder(const std::string& root) {
  std::set<std::string> folders;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // A trailing "/" is added so these entries compare equal to the mkdir paths, which end in "/".
    if (entry.is_directory()) folders.insert(std::filesystem::relative(entry.path(), root).string() + "/");
  }
  return folders;
}

struct ScriptRun {
  int count;
  uint32_t seed;
};

// gtest calls this to print the parameter in failure messages.
void PrintTo(const ScriptRun& run, std::ostream* os) { *os << run.count << " changes, seed " << run.seed; }

class FolderChallengeScript : public testing::TestWithParam<ScriptRun> {};

TEST_P(FolderChallengeScript, BuildsTheFoldersItPromisesUnderBash) {
  SeededDraws draws(GetParam().seed);
  const std::string output = folderChallengeOutput(GetParam().count, draws);
  qmtest::TempDir dir;
  dir.write("script.sh", repairedScript(output));
  qmtest::RunOptions in;
  in.workingDirectory = dir.path();
  // Bash skips the "#" lines, and mkdir prints nothing on success, so stdout holds only the echo
  // line.
  const qmtest::RunResult run = qmtest::runCommand({"/bin/bash", "script.sh"}, in);
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "All done! Folders created!\n");

  std::set<std::string> promised;
  for (const std::string& line : linesOf(output)) {
    if (line.rfind("mkdir ", 0) != 0) continue;
    std::string path = line.substr(6);
    replaceAll(path, "\\ ", " ");
    promised.insert(path);
  }
  // 91 distinct paths means no two folders collide after the moves and renames.
  EXPECT_EQ(promised.size(), 91u);
  EXPECT_EQ(foldersUnder(dir.path()), promised);
}

// Each run starts about a hundred processes, so each is a test of its own.
INSTANTIATE_TEST_SUITE_P(ChangeCounts, FolderChallengeScript,
                         testing::Values(ScriptRun{15, 1}, ScriptRun{90, 2}, ScriptRun{90, 3}),
                         [](const testing::TestParamInfo<ScriptRun>& info) {
                           // Gives names such as "Changes15Seed1".
                           return "Changes" + std::to_string(info.param.count) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

// The text of `output` between `before` and `after` on one line.
std::string between(const std::string& output, const std::string& before, const std::string& after) {
  const size_t from = output.find(before);
  if (from == std::string::npos) return "";
  const size_t start = from + before.size();
  const size_t to = output.find(after, start);
  // If a newline comes before `after`, the match would span lines, so nothing is returned.
  if (to == std::string::npos || output.find('\n', start) < to) return "";
  return output.substr(start, to - start);
}

TEST(FolderChallenge, HintDigestsDescribeTheRebuiltTree) {
  ScriptedDraws draws{};
  const std::string output = folderChallengeOutput(0, draws);
  EXPECT_NE(output.find(std::string("#When all is done, LC_ALL=C tree GNU-Linux | md5sum would return: ") +
                        kRebuiltTreeDigest + " \n"),
            std::string::npos);
  EXPECT_NE(output.find(std::string("#A LC_ALL=C find GNU-Linux -type d -exec basename {} \\; | LC_ALL=C sort | "
                                    "md5sum\n#Would return: ") +
                        kRebuiltNamesDigest + "\n\n"),
            std::string::npos);

  // Exactly the commands the hints print, typed in a UTF-8 terminal, where
  // tree draws its lines with other characters.
  const std::string treeCommand = between(output, "#When all is done, ", " would return: ");
  // `after` starts with a newline, so the check in between() still accepts it: the newline sits
  // exactly at `to`, not before it.
  const std::string namesCommand = between(output, "#A ", "\n#Would return: ");
  ASSERT_EQ(treeCommand, "LC_ALL=C tree GNU-Linux | md5sum");
  ASSERT_EQ(namesCommand, "LC_ALL=C find GNU-Linux -type d -exec basename {} \\; | LC_ALL=C sort | md5sum");

  qmtest::TempDir dir;
  dir.write("script.sh", repairedScript(output));
  qmtest::RunOptions in;
  in.workingDirectory = dir.path();
  // LANG is set to UTF-8 and the LC_ variables are unset, so only the LC_ALL=C inside each hinted
  // command sets the locale. This shows the hints work as typed in such a terminal.
  in.environment["LANG"] = "C.UTF-8";
  in.unsetEnvironment = {"LC_ALL", "LC_CTYPE", "LC_COLLATE"};
  ASSERT_EQ(qmtest::runCommand({"/bin/bash", "script.sh"}, in).exitStatus, 0);
  const qmtest::RunResult tree = qmtest::runCommand({"/bin/bash", "-c", treeCommand}, in);
  // md5sum reading stdin prints the digest followed by two spaces and "-".
  EXPECT_EQ(tree.out, std::string(kRebuiltTreeDigest) + "  -\n") << "is the tree command installed?";
  const qmtest::RunResult names = qmtest::runCommand({"/bin/bash", "-c", namesCommand}, in);
  EXPECT_EQ(names.out, std::string(kRebuiltNamesDigest) + "  -\n");
}

}  // namespace
}  // namespace qm
