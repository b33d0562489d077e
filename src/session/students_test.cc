#include "session/students.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/temp_dir.h"

namespace qm {
namespace {

class StudentsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetStudentsForTests(); }
  void TearDown() override { resetStudentsForTests(); }

  StudentsList loaded(const std::string& content) {
    StudentsList list;
    loadStudents(list, dir.write("class.txt", content));
    return list;
  }

  qmtest::TempDir dir;
};

std::multiset<std::string> asSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST_F(StudentsTest, LoadTrimsAndDropsShortLines) {
  StudentsList list = loaded("  Ana  \nB\n\nCarlos\r\n");
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Ana", "Carlos"}));
  EXPECT_EQ(list.index, -1);
}

TEST_F(StudentsTest, LastLineWithoutLineEndAndNulLines) {
  StudentsList list = loaded(std::string("Rui\n\0Zed\n\tBia", 13));
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Rui", "Bia"}));
}

TEST_F(StudentsTest, MissingFileOrNameLeavesTheListEmpty) {
  StudentsList list;
  loadStudents(list, "");
  loadStudents(list, dir.file("nobody.txt"));
  EXPECT_TRUE(list.names.empty());
  EXPECT_EQ(list.index, -1);
}

TEST_F(StudentsTest, TurnsGoThroughTheWholeClassThenStartOver) {
  StudentsList& list = studentsList();
  list.names = {"Ana", "Bia", "Rui"};
  EXPECT_EQ(nextStudent(list), "Ana");
  EXPECT_EQ(currentStudent(), "Ana");
  EXPECT_EQ(nextStudent(list), "Bia");
  EXPECT_EQ(nextStudent(list), "Rui");
  // The wrap reshuffles and starts from the first name of the new order.
  const std::string first = nextStudent(list);
  EXPECT_EQ(list.index, 0);
  EXPECT_EQ(first, list.names[0]);
  EXPECT_EQ(asSet(list.names), (std::multiset<std::string>{"Ana", "Bia", "Rui"}));
  std::set<std::string> round = {first, nextStudent(list), nextStudent(list)};
  EXPECT_EQ(round.size(), 3u);
}

TEST_F(StudentsTest, EmptyListHasNoTurns) {
  StudentsList& list = studentsList();
  EXPECT_EQ(nextStudent(list), "");
  EXPECT_EQ(list.index, -1);
  EXPECT_EQ(currentStudent(), "");
}

TEST_F(StudentsTest, CountsByKindOfAnswer) {
  struct Case {
    bool skipped;
    bool answeredRight;
    int32_t done, skippedCount, right;
  };
  const Case cases[] = {
      {true, false, 1, 1, 0},  // skipped
      {true, true, 1, 1, 0},   // skipped wins over right
      {false, true, 1, 0, 1},  // right
      {false, false, 1, 0, 0}, // wrong
  };
  for (const Case& c : cases) {
    resetStudentsForTests();
    studentsList().names = {"Ana"};
    nextStudent(studentsList());
    countStudentAnswer(c.skipped, c.answeredRight);
    EXPECT_EQ(studentDone()["Ana"], c.done);
    EXPECT_EQ(studentSkipped()["Ana"], c.skippedCount);
    EXPECT_EQ(studentRight()["Ana"], c.right);
  }
}

TEST_F(StudentsTest, HiScoresMostRightFirstThenByName) {
  studentRight() = {{"Zoe", 5}, {"Bob", 7}, {"Ana", 5}};
  studentDone() = {{"Zoe", 6}, {"Bob", 9}, {"Ana", 8}, {"Eva", 3}};
  studentSkipped() = {{"Ana", 2}, {"Eva", 3}};
  EXPECT_EQ(formatHiScores(),
            "Hi-Scores (Right/Done):\n"
            "7/9\t- Bob (0 skipped)...\n"
            "5/8\t- Ana (2 skipped)...\n"
            "5/6\t- Zoe (0 skipped)...\n");
}

TEST_F(StudentsTest, HiScoresWithNobodyRight) { EXPECT_EQ(formatHiScores(), "Hi-Scores (Right/Done):\n"); }

TEST_F(StudentsTest, NoValidStudentCountsUnderTheEmptyName) {
  loadStudents(studentsList(), dir.write("class.txt", "x\n"));
  nextStudent(studentsList());
  countStudentAnswer(false, true);
  countStudentAnswer(false, false);
  EXPECT_EQ(formatHiScores(), "Hi-Scores (Right/Done):\n1/2\t-  (0 skipped)...\n");
}

}  // namespace
}  // namespace qm
