/*
 * Tests the permission quiz generator in two ways. Scripted draws have every value traced. Seeded
 * draws are checked for shape: one right option, distinct options, and a right answer that
 * converts to the shown value. splitQuestions reads the generated text back by fixed offsets for
 * each flag pair. A further test feeds the text to the question parser and expects the same right
 * and wrong options.
 */
#include "exercises/linux/file_permissions.h"

#include <gtest/gtest.h>

#include <set>

#include "config/settings.h"
#include "exercises/linux/permission_tables.h"
#include "questions/question_list.h"
#include "questions/question_parser.h"
#include "support/linux_exercises.h"
#include "util/run_random.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::ScriptedDraws;
using qmtest::SeededDraws;

// The listing tail that follows the nine permission characters in the hard templates.
const std::string kListing = ".  1 dovrin dovrin 12858 set  9 23:19  main.cpp";

TEST(FilePermissions, WalksFromTheStartingValueAndMarksTheDrawnOption) {
  // Start 6 4 4; steps: others +1 (645); owner -1, group +1 (555); owner +1
  // (655); others -1 (654); the right option is the third.
  ScriptedDraws draws{6, 4, 4,          //
                      0, 2, 1,          //
                      1, 0, 1, 0, 1,    //
                      0, 0, 1,          //
                      0, 2, 0,          //
                      2};
  // One question of four options, easy, numbers asked: the question shows the right option 655 as
  // rw-r-xr-x.
  EXPECT_EQ(createFilePermissions(1, 4, false, false, draws),
            "[S]Permissions...\n\n[Q]Convert rw-r-xr-x to numbers:\n[0]645\n[0]555\n[1]655\n[0]654");
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST(FilePermissions, TemplatesByFlags) {
  struct Case {
    bool hard, askMasks;
    std::string question;
  };
  // One option, 0 0 6 moved to 0 0 7: leading zeros and dashes, no line break after the option.
  const Case cases[] = {
      {false, false, "[Q]Convert ------rwx to numbers:\n[1]007"},
      {false, true, "[Q]Convert 007 to permissions:\n[1]------rwx"},
      {true, false, "[Q]What command creates these permissions?\n-------rwx" + kListing + "\n[1]chmod 007 main.cpp"},
      {true, true, "[Q]What permissions the following command create?\nchmod 007 main.cpp\n[1]-------rwx" + kListing},
  };
  // Each case reruns the same script. In the hard forms, the template's leading "-" joins the nine
  // symbols, giving seven dashes.
  for (const Case& c : cases) {
    ScriptedDraws draws{0, 0, 6, 0, 2, 1, 0};
    EXPECT_EQ(createFilePermissions(1, 1, c.hard, c.askMasks, draws), "[S]Permissions...\n\n" + c.question)
        << c.hard << c.askMasks;
  }
}

TEST(FilePermissions, DigitsReflectAtBothEndsAndPositionsAreDistinct) {
  // Start 0 7 0; three changes, position 0 drawn twice; -1, +1, -1 give 1 6 1.
  ScriptedDraws draws{0, 7, 0, 2, 0, 0, 1, 2, 0, 1, 0, 0};
  // The script: 0 7 0 to start, 2 for three changes, 0 0 1 2 for the positions, 0 1 0 for the
  // directions, and 0 for the right option.
  EXPECT_EQ(createFilePermissions(1, 1, false, false, draws), "[S]Permissions...\n\n[Q]Convert --xrw---x to numbers:\n[1]161");
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST(FilePermissions, NoQuestionGivesTheSectionLineAlone) {
  // A count of 0 or less runs no question and draws nothing, so an empty script is enough.
  ScriptedDraws none{};
  for (int count : {0, -3}) EXPECT_EQ(createFilePermissions(count, 4, false, false, none), "[S]Permissions...");
}

TEST(FilePermissions, AnOptionCountBelowOneAsksOneOption) {
  for (int options : {0, -5}) {
    // Start 1 2 3, one change at the owner digit, +1 gives 223 (-w--w--wx), right option 0. The
    // clamp to 1 keeps draw() % cap from dividing by zero.
    ScriptedDraws draws{1, 2, 3, 0, 0, 1, 0};
    EXPECT_EQ(createFilePermissions(1, options, false, false, draws),
              "[S]Permissions...\n\n[Q]Convert -w--w--wx to numbers:\n[1]223");
  }
}

// One question read back: shown is the value in the question, lines holds the option bodies
// without their tags, options holds the value cut from each, and right and rightCount come from
// the [1] tags.
struct Question {
  std::string shown;
  std::vector<std::string> lines;  // each option line without its tag
  std::vector<std::string> options;
  int right = -1;
  int rightCount = 0;
};

// Splits the text into questions, taking the shown value from the line that
// holds it and the option value from each option line, per flag combination.
std::vector<Question> splitQuestions(const std::string& text, bool hard, bool askMasks) {
  EXPECT_EQ(text.rfind("[S]Permissions...", 0), 0u);
  std::vector<Question> questions;
  // Skips the 17-character section line and drops the piece before the first question.
  std::vector<std::string> blocks = splitByString(text.substr(17), "\n\n");
  if (!blocks.empty()) blocks.erase(blocks.begin());
  for (const std::string& block : blocks) {
    std::vector<std::string> lines;
    splitByChar(lines, block, '\n');
    Question q;
    // Hard questions have a second line, the chmod command or the listing, before the options.
    const size_t optionsFrom = hard ? 2 : 1;
    const std::string& shownLine = lines.at(hard ? 1 : 0);
    // Offsets: "chmod " is six characters before the digits, and a listing starts with "-" before
    // the nine symbols.
    if (!hard)
      q.shown = shownLine.substr(std::string("[Q]Convert ").size(), askMasks ? 3 : 9);
    else
      q.shown = askMasks ? shownLine.substr(6, 3) : shownLine.substr(1, 9);
    for (size_t i = optionsFrom; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_TRUE(line.rfind("[1]", 0) == 0 || line.rfind("[0]", 0) == 0) << line;
      if (line.rfind("[1]", 0) == 0) {
        q.right = static_cast<int>(q.options.size());
        ++q.rightCount;
      }
      // Options use the same offsets in the other form: symbols after "-" or digits after "chmod
      // ".
      const std::string body = line.substr(3);
      q.lines.push_back(body);
      if (!hard)
        q.options.push_back(body);
      else if (askMasks)
        q.options.push_back(body.substr(1, 9));
      else
        q.options.push_back(body.substr(6, 3));
    }
    questions.push_back(q);
  }
  return questions;
}

// Turns digits into symbols one triplet per digit, so "655" gives "rw-r-xr-x".
std::string toSymbolic(const std::string& digits) {
  std::string text;
  for (char d : digits) text += permissionTriplets().at(d - '0');
  return text;
}

bool isDigitForm(const std::string& text) {
  return text.size() == 3 && text.find_first_not_of("01234567") == std::string::npos;
}

// Nine characters whose three triplets each appear in permissionDigits.
bool isSymbolicForm(const std::string& text) {
  if (text.size() != 9) return false;
  for (size_t i = 0; i < 9; i += 3)
    if (!permissionDigits().contains(text.substr(i, 3))) return false;
  return true;
}

TEST(FilePermissions, EveryQuestionHasItsAnswerAmongDistinctOptions) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    for (int flags = 0; flags < 4; ++flags) {
      const bool hard = flags & 1, askMasks = flags & 2;
      // Option counts run from 2 to 9 over the seeds, and each flag pair sees the same count for a
      // given seed.
      const int options = 2 + static_cast<int>(seed % 8);
      SeededDraws draws(seed);
      const std::string text = createFilePermissions(5, options, hard, askMasks, draws);
      EXPECT_EQ(text.find("%n%"), std::string::npos);
      EXPECT_EQ(text.find("%p%"), std::string::npos);
      const std::vector<Question> questions = splitQuestions(text, hard, askMasks);
      ASSERT_EQ(questions.size(), 5u);
      for (const Question& q : questions) {
        ASSERT_EQ(q.rightCount, 1);
        ASSERT_EQ(static_cast<int>(q.options.size()), options);
        EXPECT_EQ(std::set<std::string>(q.options.begin(), q.options.end()).size(), q.options.size());
        const std::string& right = q.options[q.right];
        // askMasks questions show digits and list symbols; otherwise the shown symbols must equal
        // the right option's digits converted.
        if (askMasks) {
          ASSERT_TRUE(isDigitForm(q.shown)) << q.shown;
          EXPECT_EQ(toSymbolic(q.shown), right);
          for (const std::string& option : q.options) EXPECT_TRUE(isSymbolicForm(option)) << option;
        } else {
          for (const std::string& option : q.options) EXPECT_TRUE(isDigitForm(option)) << option;
          EXPECT_EQ(q.shown, toSymbolic(right));
        }
      }
    }
  }
}

TEST(FilePermissions, SixHundredOptionsListEveryValueOnce) {
  SeededDraws draws(7);
  // 600 options are clamped to 512, so each question must hold every value from 000 through 777
  // once.
  const std::vector<Question> questions = splitQuestions(createFilePermissions(2, 600, false, false, draws), false, false);
  ASSERT_EQ(questions.size(), 2u);
  for (const Question& q : questions) {
    ASSERT_EQ(q.options.size(), 512u);
    std::set<std::string> values(q.options.begin(), q.options.end());
    EXPECT_EQ(values.size(), 512u);
    EXPECT_EQ(*values.begin(), "000");
    EXPECT_EQ(*values.rbegin(), "777");
  }
}

TEST(FilePermissions, OutputParsesBackThroughTheQuestionParser) {
  for (int flags = 0; flags < 4; ++flags) {
    SCOPED_TRACE(flags);
    const bool hard = flags & 1, askMasks = flags & 2;
    SeededDraws draws(40 + flags);
    const std::string text = createFilePermissions(6, 5, hard, askMasks, draws);
    const std::vector<Question> expected = splitQuestions(text, hard, askMasks);

    // As printed, with the closing line break, and "[E]" as the session appends it.
    const ParsedQuestions parsed = readQuestions(text + "\n[E]", withRunSettings({}, RunSettings{}));
    // All six questions must survive parsing, in order, each with its tagged right line as the
    // only right option and the rest, in order, as wrong ones.
    ASSERT_EQ(parsed.kept(), 6);
    ASSERT_EQ(parsed.questions.size(), 6u);
    for (size_t i = 0; i < expected.size(); ++i) {
      const Obj_Block& block = *parsed.questions[i];
      const Question& q = expected[i];
      EXPECT_NE(block.text.find(q.shown), std::string::npos) << block.text;
      EXPECT_EQ(block.rightOptions, std::vector<std::string>{q.lines[q.right]});
      std::vector<std::string> wrong = q.lines;
      wrong.erase(wrong.begin() + q.right);
      EXPECT_EQ(block.wrongOptions, wrong);
      EXPECT_FALSE(block.hasWritten);
    }
  }
}

TEST(FilePermissions, DrawsFromTheRunSourceWithoutSeedingItAgain) {
  // The same seed gives the same sheet; a second sheet in the same run
  // carries the draws on and differs.
  RunRandom run(1700000000);
  const std::string first = createFilePermissions(3, 5, true, false, run.source());
  const std::string next = createFilePermissions(3, 5, true, false, run.source());
  RunRandom again(1700000000);
  EXPECT_EQ(createFilePermissions(3, 5, true, false, again.source()), first);
  EXPECT_NE(next, first);
}

}  // namespace
}  // namespace qm
