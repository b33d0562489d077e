/*
 * Tests the moving-folders command against the built-in tree. It checks the exact question text
 * for chosen moves and how scripted draws map to parents while refused or repeated pairs are
 * skipped. It also checks the properties of large seeded draws, the cut to 637 questions, and that
 * the output parses as a question file with its written answers intact.
 */
#include "commands/moving_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/settings.h"
#include "questions/question_list.h"
#include "questions/question_parser.h"
#include "support/linux_exercises.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::builtInFolderTree;
using qmtest::folderId;
using qmtest::ScriptedDraws;
using qmtest::SeededDraws;

TEST(MovingFolders, QuestionOfAMove) {
  struct Case {
    const char* moved;
    const char* destination;
    std::string question;
  };
  // The cases cover a climb then a descent, a sibling, climbs of one and two levels, a four-level
  // climb, and escaped blanks on both sides.
  const Case cases[] = {
      {"Corel", "Slackware",
       "[Q]Current: Debian...\nMove Corel, from:\nGNU-Linux/Debian/Corel/\nTo:\nGNU-Linux/MCC Interim/SLS/Slackware/\n"
       "[W]mv Corel/ ../MCC\\ Interim/SLS/Slackware/\n\n"},
      {"Corel", "KNOPPIX",
       "[Q]Current: Debian...\nMove Corel, from:\nGNU-Linux/Debian/Corel/\nTo:\nGNU-Linux/Debian/KNOPPIX/\n"
       "[W]mv Corel/ KNOPPIX/\n\n"},
      {"Slackware", "MCC\\ Interim",
       "[Q]Current: SLS...\nMove Slackware, from:\nGNU-Linux/MCC Interim/SLS/Slackware/\nTo:\nGNU-Linux/MCC Interim/\n"
       "[W]mv Slackware/ ..\n\n"},
      {"Slackware", "GNU-Linux",
       "[Q]Current: SLS...\nMove Slackware, from:\nGNU-Linux/MCC Interim/SLS/Slackware/\nTo:\nGNU-Linux/\n"
       "[W]mv Slackware/ ../..\n\n"},
      {"SuSE", "Red\\ Hat",
       "[Q]Current: S.u.S.E...\nMove SuSE, from:\nGNU-Linux/MCC Interim/SLS/Slackware/S.u.S.E/SuSE/\nTo:\n"
       "GNU-Linux/Red Hat/\n[W]mv SuSE/ ../../../../Red\\ Hat/\n\n"},
      {"Fedora\\ Core", "Ubuntu",
       "[Q]Current: Red Hat...\nMove Fedora Core, from:\nGNU-Linux/Red Hat/Fedora Core/\nTo:\n"
       "GNU-Linux/Debian/Ubuntu/\n"
       "[W]mv Fedora\\ Core/ ../Debian/Ubuntu/\n\n"},
  };
  const FolderTree tree = builtInFolderTree();
  for (const Case& c : cases) {
    EXPECT_EQ(folderMoveQuestion(tree, {folderId(tree, c.moved), folderId(tree, c.destination)}), c.question)
        << c.moved << " -> " << c.destination;
  }
}

TEST(MovingFolders, DrawsParentsOfTheDrawnFoldersAndSkipsRefusedPairs) {
  const FolderTree tree = builtInFolderTree();
  // These are ids in the built-in tree; the ASSERTs below stop the test if names no longer sit at
  // them.
  const int debian = 1, libranet = 2, corel = 4, xandros = 5, astaro = 6;
  const int slackware = 27, sUsE = 28, suse = 29;
  ASSERT_EQ(tree.names.at(corel), "Corel");
  ASSERT_EQ(tree.names.at(sUsE), "S.u.S.E");
  // Each pair of draws names two folders whose parents make the move.
  ScriptedDraws draws{0,        xandros,    // the root has no parent
                      xandros,  libranet,   // Corel into its own parent
                      xandros,  xandros,    // Corel into itself
                      xandros,  sUsE,       // Corel into Slackware
                      xandros,  sUsE,       // the same move again
                      libranet, astaro,     // Debian into itself
                      debian,   xandros,    // folder 0 never moves
                      libranet, xandros,    // Debian into Corel, inside it
                      xandros,  0,          // into no folder
                      libranet, suse};      // Debian into S.u.S.E
  const std::vector<FolderMove> moves = drawFolderMoves(tree, 2, draws);
  EXPECT_EQ(moves, (std::vector<FolderMove>{{corel, slackware}, {debian, sUsE}}));
  // Every scripted draw is used up, because the loop ends as soon as the second pair is accepted.
  EXPECT_EQ(draws.remaining(), 0u);
}

// A folder is only ever drawn as the parent of some id, so both sides of every move must have
// children.
bool hasChildren(const FolderTree& tree, int folder) {
  auto found = tree.children.find(folder);
  return found != tree.children.end() && !found->second.empty();
}

TEST(MovingFolders, DrawnMovesAreDistinctAndMoveFoldersWithChildrenOutsideThemselves) {
  const FolderTree tree = builtInFolderTree();
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    SeededDraws draws(seed);
    // 637 lies below the 668 qualifying pairs, so each seed has to reach the count with no repeat.
    const std::vector<FolderMove> moves = drawFolderMoves(tree, 637, draws);
    ASSERT_EQ(moves.size(), 637u);
    EXPECT_EQ(std::set<FolderMove>(moves.begin(), moves.end()).size(), 637u);
    for (const auto& [moved, destination] : moves) {
      EXPECT_TRUE(hasChildren(tree, moved) && hasChildren(tree, destination));
      EXPECT_GT(moved, 0);
      EXPECT_NE(destination, moved);
      EXPECT_NE(destination, tree.parents.at(moved));
      // Folder 0 has no parent, so it is skipped before at() reads an ancestor chain.
      if (destination != 0) {
        const auto& chain = tree.ancestors.at(destination);
        EXPECT_EQ(std::count(chain.begin(), chain.end(), moved), 0);
      }
    }
  }
}

TEST(MovingFolders, AskingMoreThanQualifyGivesEveryQualifyingMove) {
  SeededDraws draws(3);
  // 668 is the number of qualifying pairs in the built-in tree, so any larger request yields
  // exactly that many.
  EXPECT_EQ(drawFolderMoves(builtInFolderTree(), 100000, draws).size(), 668u);
}

TEST(MovingFolders, TreesTooSmallToDrawFromGiveNoMove) {
  // The empty and one-folder trees stop at the size check. The two-folder tree passes it, but its
  // only reachable value is -1, so no pair qualifies and no draw is taken.
  for (const char* text : {"", "A\n", "A\n\tB\n"}) {
    FolderTree tree;
    parseFolderTree(tree, text, "\n");
    ScriptedDraws draws{};
    EXPECT_TRUE(drawFolderMoves(tree, 5, draws).empty()) << text;
  }
}

TEST(MovingFolders, OutputOfACount) {
  ScriptedDraws none{};
  // A count of 0 yields only the closing line break.
  EXPECT_EQ(movingFoldersOutput(0, none), "\n");

  SeededDraws draws(11);
  const std::string many = movingFoldersOutput(1000, draws);
  EXPECT_EQ(maxMovingFoldersQuestions(), 637);
  EXPECT_EQ(movingFoldersCutLine(1000),
            "You asked 1000 folder exercises, but their number had to be cut to 637 to avoid repeating questions...");
  ASSERT_EQ(many.rfind("[Q]Current: ", 0), 0u);
  // The text starts with the separator, so the split has an empty first piece plus one piece per
  // question: 638 for 637.
  EXPECT_EQ(splitByString(many, "[Q]Current: ").size(), 638u);
  EXPECT_EQ(many.find("Ark"), std::string::npos);
  // The last question's blank line is followed by the closing "\n".
  EXPECT_EQ(many.substr(many.size() - 3), "\n\n\n");

  // The seeded draws carry on from the previous call; three answers split into four pieces.
  const std::string some = movingFoldersOutput(3, draws);
  EXPECT_EQ(some.rfind("[Q]Current: ", 0), 0u);
  EXPECT_EQ(splitByString(some, "\n[W]mv ").size(), 4u);
}

TEST(MovingFolders, OutputIsAQuestionFileAsItStands) {
  ScriptedDraws draws{5, 28, 2, 29};  // Corel into Slackware, then Debian into S.u.S.E
  const std::string out = movingFoldersOutput(2, draws);
  // The output is parsed as it stands, with "[E]" appended and default run settings.
  const ParsedQuestions parsed = readQuestions(out + "[E]", withRunSettings({}, RunSettings{}));
  ASSERT_EQ(parsed.kept(), 2);
  const Obj_Block& first = *parsed.questions[0];
  EXPECT_TRUE(first.hasWritten);
  // The written answers keep the backslash escapes that the question text drops.
  EXPECT_EQ(first.writtenAnswers,
            (std::vector<std::vector<std::string>>{{"mv Corel/ ../MCC\\ Interim/SLS/Slackware/"}}));
  EXPECT_EQ(parsed.questions[1]->writtenAnswers,
            (std::vector<std::vector<std::string>>{{"mv Debian/ MCC\\ Interim/SLS/Slackware/S.u.S.E/"}}));
}

}  // namespace
}  // namespace qm
