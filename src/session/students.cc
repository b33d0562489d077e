#include "session/students.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "session/verdict_words.h"
#include "util/clock_seeded_shuffle.h"
#include "util/control_characters.h"
#include "util/files.h"
#include "util/text.h"
#include "util/text_encoding.h"

namespace qm {

void loadStudents(StudentsList& list, const std::string& file, const Clocks& clocks) {
  if (file.empty()) return;
  // Only a regular file is read: a FIFO planted in a shared folder would
  // wait for a writer before the first name, a device never end.
  std::string content;
  const FileCheck check = readFileChecked(file, content);
  if (check.state != FileCheck::State::kRead) {
    struct stat st {};
    std::string why = "it isn't a regular file";
    if (check.state != FileCheck::State::kNotRegular)
      why = std::strerror(check.error != 0 ? check.error : EIO);
    else if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      why = std::strerror(EISDIR);
    list.note = "The students list (" + escapeControlCharacters(file) + ") can't be read: " + why + "...\n";
    return;
  }
  // Names with NUL bytes in every other byte would reach the reports.
  if (isUtf16Text(content)) {
    list.note = utf16RefusalLine(file);
    return;
  }
  dropUtf8ByteOrderMark(content);  // else the first name would carry it
  // Its accented names still count, as a question file in that code page
  // still runs; the teacher learns why they show garbled.
  if (const size_t line = firstLineNotUtf8(content)) list.note = notUtf8Line(file, line);
  // A last piece without "\n" is a line too.
  for (size_t start = 0; start < content.size();) {
    const size_t end = std::min(content.find('\n', start), content.size());
    std::string line = content.substr(start, end - start);
    ltrim(line);
    rtrim(line);
    // Names are shown on screens, in reports and in posts.
    if (line.size() > 1 && line[0] != '\0') list.names.push_back(escapeControlCharacters(line));
    start = end + 1;
  }
  clockSeededShuffle(list.names, clocks);
}

std::string nextStudent(StudentsList& list, const Clocks& clocks) {
  if (list.names.empty()) return {};
  const int32_t next = list.index + 1;
  if (next < static_cast<int32_t>(list.names.size())) {
    list.index = next;
  } else {
    list.index = 0;
    clockSeededShuffle(list.names, clocks);
  }
  return list.names[static_cast<size_t>(list.index)];
}

namespace {

int32_t studentCountOf(const StudentCounts& counts, const std::string& name) {
  const auto found = counts.find(name);
  return found == counts.end() ? 0 : found->second;
}

}  // namespace

std::string currentStudent(const StudentsList& list) {
  if (list.index < 0 || list.index >= static_cast<int32_t>(list.names.size())) return {};
  return list.names[static_cast<size_t>(list.index)];
}

void countStudentAnswer(StudentsList& list, StudentAnswer answer) {
  const std::string name = currentStudent(list);
  switch (answer) {
    case StudentAnswer::kAnswered: break;
    case StudentAnswer::kEarnedPoints: ++list.right[name]; break;
    case StudentAnswer::kSkipped: ++list.skipped[name]; break;
    case StudentAnswer::kInformation: ++list.informationRead[name]; break;
  }
  ++list.done[name];
}

std::string formatHiScores(const StudentsList& list) {
  std::vector<std::pair<std::string, int32_t>> ranked(list.right.begin(), list.right.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first < b.first;
  });
  std::string text = "Hi-Scores (Right/Done):\n";
  for (const auto& [name, right] : ranked) {
    text += std::to_string(right) + "/" + std::to_string(studentCountOf(list.done, name)) + "\t- " + name + " (" +
            std::to_string(studentCountOf(list.skipped, name)) + " skipped";
    const int32_t read = studentCountOf(list.informationRead, name);
    if (read > 0) text += ", " + informationPages(read);
    text += ")...\n";
  }
  return text;
}

}  // namespace qm
