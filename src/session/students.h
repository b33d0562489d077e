// The class list of "--students" and the per-student counts.
//
// With a class list each question is put to the next student in turn, in an
// order that is shuffled anew after every round of the class, and the counts
// it keeps feed the hi-score table at the end of the run. The list is a value
// of one run: the entry loads it and the exam engine that runs the questions
// keeps it, with its counts, which start empty and only grow. A count looked
// up for a missing name is 0.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/clock.h"

namespace qm {

using StudentCounts = std::unordered_map<std::string, int32_t>;

struct StudentsList {
  /// The students in turn order.
  std::vector<std::string> names;
  /// Whose turn it is; -1 before the first turn.
  int32_t index = -1;
  /// What is wrong with the file that "--students" named, one line ending in
  /// a line break, for the run's introduction: why it gave no names, or the
  /// first line that is not UTF-8; empty when nothing is.
  std::string note;
  /// Information pages read, by student name.
  StudentCounts informationRead;
  /// Questions given (answered, skipped or read), skipped, and answered with
  /// points, by student name as written (two names that differ in an accent
  /// or a letter's case are two students).
  StudentCounts done;
  StudentCounts skipped;
  StudentCounts right;
};

/// Appends the students of `file` (one per line, trimmed, a UTF-8 byte-order
/// mark before the first dropped; lines of one byte or less, and lines that
/// begin with a NUL byte, are passed over), then shuffles the whole list. An
/// empty name loads nothing; a file that cannot be read, is no regular file
/// (a FIFO, a device, a folder) or is UTF-16 text, adds no name and says why
/// in `note`, without waiting on it; a file that is not UTF-8 (saved as
/// Latin-1) gives its names, and `note` names its first line that is not
/// UTF-8, as for a question file. Prints nothing. The shuffle is seeded from
/// `clocks`.
void loadStudents(StudentsList& list, const std::string& file, const Clocks& clocks);

/// The student whose turn comes next (empty text when the list has no
/// names); after the last one the list is shuffled again, seeded from
/// `clocks`, and the turns start over.
std::string nextStudent(StudentsList& list, const Clocks& clocks);

/// The student whose turn it is: empty before the first turn and when the
/// list has no names.
std::string currentStudent(const StudentsList& list);

/// What one turn of a student came to, as the hi-scores count it.
enum class StudentAnswer {
  kAnswered,
  /// Answered with points (as the exam engine counts them for the
  /// hi-scores).
  kEarnedPoints,
  kSkipped,
  /// An information page read: nothing to answer.
  kInformation,
};

/// Counts one turn of the current student of `list`: as `answer` says, and
/// done in every case.
void countStudentAnswer(StudentsList& list, StudentAnswer answer);

/// "Hi-Scores (Right/Done):\n" and one line "right/done\t- name (skipped
/// skipped)...\n" per student of `list` who earned points, most right first,
/// equal counts by name; ", 1 information page" follows the skipped count of
/// a student who read any.
std::string formatHiScores(const StudentsList& list);

}  // namespace qm
