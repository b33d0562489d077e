/*
 * Tests for the class list: loading from a file, turns, per-turn counts and the hi-score text.
 * Loaded lists are shuffled from the system clocks, so those tests compare names as multisets.
 * Tests that need a known order set `names` directly and either never reach the end of a round or
 * move `index` by hand so that no reshuffle happens.
 */
#include "session/students.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/temp_dir.h"

namespace qm {
namespace {

class StudentsTest : public ::testing::Test {
 protected:
  // Writes `content` as "class.txt" in the fixture's temporary folder and loads it into a fresh
  // list, so no names carry over between calls.
  StudentsList loaded(const std::string& content) {
    StudentsList list;
    loadStudents(list, dir.write("class.txt", content), clocks);
    return list;
  }

  qmtest::TempDir dir;
  const Clocks clocks = systemClocks();
};

// A multiset ignores the order the shuffle picked but still keeps duplicates, so a name loaded
// twice would show.
std::multiset<std::string> asSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST_F(StudentsTest, LoadTrimsAndDropsShortLines) {
  // "  Ana  " trims to "Ana"; "B" has only one byte and the empty line has none, so both are
  // passed over; the test expects trimming to take the "\r" off "Carlos\r".
  StudentsList list = loaded("  Ana  \nB\n\nCarlos\r\n");
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Ana", "Carlos"}));
  EXPECT_EQ(list.index, -1);
}

TEST_F(StudentsTest, LastLineWithoutLineEndAndNulLines) {
  // The length 13 is required because the literal holds a NUL: 4 bytes for "Rui\n", 5 for
  // "\0Zed\n" and 4 for "\tBia". The NUL line is passed over, and the last piece is read even
  // without a "\n".
  StudentsList list = loaded(std::string("Rui\n\0Zed\n\tBia", 13));
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Rui", "Bia"}));
}

TEST_F(StudentsTest, MissingFileOrNameLeavesTheListEmpty) {
  StudentsList list;
  loadStudents(list, "", clocks);
  // An empty name returns at once, and a missing file adds no names, so `index` stays at -1.
  loadStudents(list, dir.file("nobody.txt"), clocks);
  EXPECT_TRUE(list.names.empty());
  EXPECT_EQ(list.index, -1);
}

TEST_F(StudentsTest, TurnsGoThroughTheWholeClassThenStartOver) {
  StudentsList list;
  list.names = {"Ana", "Bia", "Rui"};
  EXPECT_EQ(nextStudent(list, clocks), "Ana");
  EXPECT_EQ(currentStudent(list), "Ana");
  EXPECT_EQ(nextStudent(list, clocks), "Bia");
  EXPECT_EQ(nextStudent(list, clocks), "Rui");
  // The wrap reshuffles and starts from the first name of the new order.
  const std::string first = nextStudent(list, clocks);
  EXPECT_EQ(list.index, 0);
  EXPECT_EQ(first, list.names[0]);
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Ana", "Bia", "Rui"}));
  std::set<std::string> round = {first, nextStudent(list, clocks), nextStudent(list, clocks)};
  EXPECT_EQ(round.size(), 3u);
}

TEST_F(StudentsTest, EmptyListHasNoTurns) {
  StudentsList list;
  EXPECT_EQ(nextStudent(list, clocks), "");
  EXPECT_EQ(list.index, -1);
  EXPECT_EQ(currentStudent(list), "");
}

TEST_F(StudentsTest, CountsByKindOfAnswer) {
  struct Case {
    StudentAnswer answer;
    int32_t done, skippedCount, right, information;
  };
  const Case cases[] = {
      {StudentAnswer::kSkipped, 1, 1, 0, 0},
      {StudentAnswer::kEarnedPoints, 1, 0, 1, 0},
      {StudentAnswer::kAnswered, 1, 0, 0, 0},
      {StudentAnswer::kInformation, 1, 0, 0, 1},
  };
  // Each case gets a new list, so the counts start at zero. `nextStudent` moves `index` from -1 to
  // 0, which makes "Ana" the current student.
  for (const Case& c : cases) {
    StudentsList list;
    list.names = {"Ana"};
    nextStudent(list, clocks);
    countStudentAnswer(list, c.answer);
    // `operator[]` inserts 0 for a name that has no count yet, so the cases that expect 0 read
    // that inserted 0.
    EXPECT_EQ(list.done["Ana"], c.done);
    EXPECT_EQ(list.skipped["Ana"], c.skippedCount);
    EXPECT_EQ(list.right["Ana"], c.right);
    EXPECT_EQ(list.informationRead["Ana"], c.information);
  }
}

// Names are kept as written: two students whose names differ only in an
// accent or a letter's case are counted apart; the information pages a
// student read follow the skipped ones.
TEST_F(StudentsTest, HiScoresTellNamesApartAndNameInformationPages) {
  StudentsList list;
  list.names = {"Z\u00E9", "Ze", "ZE"};
  const StudentAnswer turns[] = {StudentAnswer::kEarnedPoints, StudentAnswer::kEarnedPoints,
                                 StudentAnswer::kEarnedPoints, StudentAnswer::kInformation,
                                 StudentAnswer::kSkipped,      StudentAnswer::kInformation};
  // Turns are taken by hand so the order stays fixed. Each name gets one earned-points turn; in
  // the second pass Zé and ZE read an information page and Ze skips. By byte order "ZE" comes
  // before "Ze", which comes before the UTF-8 "Zé".
  list.index = -1;
  for (const StudentAnswer turn : turns) {
    // Each turn to the next in the list's order, which a reshuffle would
    // change: the list is set again before it wraps.
    if (list.index == 2) list.index = -1;
    ++list.index;
    countStudentAnswer(list, turn);
  }
  EXPECT_EQ(formatHiScores(list),
            "Hi-Scores (Right/Done):\n"
            "1/2\t- ZE (0 skipped, 1 information page)...\n"
            "1/2\t- Ze (1 skipped)...\n"
            "1/2\t- Z\u00E9 (0 skipped, 1 information page)...\n");
}

TEST_F(StudentsTest, HiScoresMostRightFirstThenByName) {
  StudentsList list;
  // Eva has done and skipped counts but no right count, so she is not listed. Ana and Zoe tie at
  // 5, and Ana comes first by name.
  list.right = {{"Zoe", 5}, {"Bob", 7}, {"Ana", 5}};
  list.done = {{"Zoe", 6}, {"Bob", 9}, {"Ana", 8}, {"Eva", 3}};
  list.skipped = {{"Ana", 2}, {"Eva", 3}};
  EXPECT_EQ(formatHiScores(list),
            "Hi-Scores (Right/Done):\n"
            "7/9\t- Bob (0 skipped)...\n"
            "5/8\t- Ana (2 skipped)...\n"
            "5/6\t- Zoe (0 skipped)...\n");
}

TEST_F(StudentsTest, HiScoresWithNobodyRight) {
  EXPECT_EQ(formatHiScores(StudentsList{}), "Hi-Scores (Right/Done):\n");
}

TEST_F(StudentsTest, NoValidStudentCountsUnderTheEmptyName) {
  StudentsList list;
  // "x" has only one byte, so nothing loads. The current student is then the empty name, and both
  // turns are counted under "".
  loadStudents(list, dir.write("class.txt", "x\n"), clocks);
  nextStudent(list, clocks);
  countStudentAnswer(list, StudentAnswer::kEarnedPoints);
  countStudentAnswer(list, StudentAnswer::kAnswered);
  EXPECT_EQ(formatHiScores(list), "Hi-Scores (Right/Done):\n1/2\t-  (0 skipped)...\n");
}

}  // namespace
}  // namespace qm
