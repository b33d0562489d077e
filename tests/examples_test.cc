// The examples of examples/ and of the guides in docs/, run by the real
// program in the terminal, so that the guides never show a file that no
// longer loads or a rule that no longer holds. The example web server is run
// too, against the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <latch>
#include <regex>
#include <set>
#include <thread>

#include "config/option_tables.h"
#include "session/form_post.h"
#include "support/http_server.h"
#include "support/image_files.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/text_counts.h"
#include "util/files.h"
#include "util/text.h"

namespace {

using qmtest::HttpServer;
using qmtest::occurrences;
using qmtest::RunResult;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kSource = QM_SOURCE_DIR;
// The server that the web examples name; the tests put one of their own there.
const std::string kExampleServer = "http://127.0.0.1:8080";

std::string sourceFile(const std::string& relative) { return qm::readFileToString(kSource + "/" + relative); }

std::string replaceEvery(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The question files of examples/, by name.
std::vector<std::string> exampleQuestionFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/examples"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The boxes of a guide marked as whole question files (```quizmill).
std::vector<std::string> questionFileBoxes(const std::string& guide) {
  std::vector<std::string> boxes;
  const std::string open = "```quizmill\n", close = "\n```";
  for (size_t at = guide.find(open); at != std::string::npos; at = guide.find(open, at)) {
    at += open.size();
    const size_t end = guide.find(close, at);
    if (end == std::string::npos) break;
    boxes.push_back(guide.substr(at, end - at + 1));
    at = end;
  }
  return boxes;
}

// A server that lets everybody in and takes every upload.
struct AcceptingServer {
  AcceptingServer() {
    for (const char* path : {"/login", "/grade", "/report"}) server.setReply(path, {.body = "1"});
  }
  HttpServer server;
};

// Runs a question file in the terminal with standard input closed, its web
// addresses pointing at `web`.
RunResult runWithoutAnswers(const TempDir& dir, const std::string& name, const std::string& text,
                            const AcceptingServer& web) {
  dir.write(name, replaceEvery(text, kExampleServer, web.server.url("")));
  return qmtest::runQuizmill({name, "--terminal", "--webAuthUser", "ana"}, StudentAtTerminal::optionsFor(dir));
}

// The run loaded every question of `text` and went through to its end.
void expectLoadedWhole(const RunResult& result, const std::string& text, const std::string& label) {
  EXPECT_EQ(result.exitStatus, 0) << label;
  EXPECT_FALSE(result.timedOut) << label;
  const std::string loaded = std::to_string(occurrences(text, "[Q]")) + " questions loaded!\n";
  const size_t line = result.out.find("Quizz: ");
  ASSERT_NE(line, std::string::npos) << label << result.out;
  const size_t number = result.out.find(loaded, line);
  ASSERT_NE(number, std::string::npos) << label << result.out;
  // The section title may stand right before the count, but no other digit.
  EXPECT_TRUE(number == line + 7 || !std::isdigit(static_cast<unsigned char>(result.out[number - 1])))
      << label << result.out;
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << label << result.out;
  EXPECT_NE(result.out.find("Finito\n"), std::string::npos) << label << result.out;
}

TEST(Examples, EveryExampleLoadsInTheTerminal) {
  const std::vector<std::string> names = exampleQuestionFiles();
  ASSERT_GE(names.size(), 5u);
  AcceptingServer web;
  std::string all;
  for (const std::string& name : names) {
    TempDir dir;
    const std::string text = sourceFile("examples/" + name);
    expectLoadedWhole(runWithoutAnswers(dir, name, text, web), text, name);
    all += text;
  }
  // Together they show every tag, the alternatives and a [CONFIG] block.
  for (const char* tag : {"[Q]", "[1]", "[0]", "[W]", "[||]", "[S]", "[P]", "[F]", "[I]", "[L]", "[T]", "[D]", "[A]",
                          "[E]", "[CONFIG]", "[/CONFIG]"})
    EXPECT_NE(all.find(tag), std::string::npos) << tag;
}

TEST(Examples, EveryImageThatAnExampleNamesIsThere) {
  const std::regex imageLine(R"(\[F\]([^\n\[]+))");
  int images = 0;
  for (const std::string& name : exampleQuestionFiles()) {
    const std::string text = sourceFile("examples/" + name);
    for (std::sregex_iterator it(text.begin(), text.end(), imageLine), end; it != end; ++it) {
      // Named from the top of the repository, where the examples are run.
      const std::string path = kSource + "/" + (*it)[1].str();
      const qmtest::PngFile png = qmtest::decodePng(qmtest::readBytes(path));
      EXPECT_TRUE(png.valid) << name << ": " << path << " " << png.error;
      ++images;
    }
  }
  EXPECT_GE(images, 1);
}

TEST(Examples, TourAnsweredToFullMarks) {
  TempDir dir;
  dir.write("tags-tour.txt", sourceFile("examples/tags-tour.txt"));
  StudentAtTerminal student(dir, {"tags-tour.txt", "--terminal", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  student.expect("Ready!");
  EXPECT_NE(student.screen().find("Quizz: Linux and networks4 questions loaded!\n"), std::string::npos);
  EXPECT_NE(student.screen().find("Exam Author: Ana Teacher\n"), std::string::npos);

  student.press(" ", "4. pwd");
  student.press("1", "1/4 done (1/4 right)");
  std::string shown = student.sinceLastKey();
  EXPECT_NE(shown.find("Info: \n\"-l\" asks ls for the long listing.\n\nLink: https://"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Total Points: 25.0% (+25.0%)"), std::string::npos) << shown;

  // Any one of several right options is right; [P]20 is worth 20.
  student.press(" ", "4. 8.8.8.0/24");
  student.press("2", "2/4 done (2/4 right)");
  EXPECT_NE(student.sinceLastKey().find("Total Points: 45.0% (+20.0%)"), std::string::npos) << student.sinceLastKey();

  // Extra blanks and the second alternative of a line.
  student.press(" ", "go into it.");
  student.press("mkdir   backup\rcd backup/\r\r", "3/4 done (3/4 right)");
  shown = student.sinceLastKey();
  EXPECT_NE(shown.find("Totally Right Answer! (100%)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Total Points: 75.0% (+30.0%)"), std::string::npos) << shown;

  // The flash card: 1 means "I knew it". The notes after [E] never show.
  student.press(" ", "what does DNS stand for?");
  student.press("1", "Finito");
  shown = student.sinceLastKey();
  EXPECT_NE(shown.find("The correct answer was:\n\nDomain Name System\n\nRight Answer!!!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Total Points: 100.0% (+25.0%)\n4/4 done (4/4 right)"), std::string::npos) << shown;
  EXPECT_EQ(student.screen().find("Notes for the teacher"), std::string::npos);
  EXPECT_EQ(student.exitStatus(), 0);
}

TEST(Examples, ForcedExamWinsOverTheCommandLine) {
  TempDir dir;
  dir.write("forced-exam.txt", sourceFile("examples/forced-exam.txt"));
  StudentAtTerminal student(dir, {"forced-exam.txt", "--examMode", "0", "--retryOff", "--terminal",
                                  "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  student.expect("Ready!");
  const std::string opening = student.screen();
  for (const char* line : {"Exam Required Version: 1.10 (Forced)\n",
                           "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); "
                           "(Forced)\n",
                           "Mental Mode: Off (with points); (Forced)\n", "Write Report: On;\n",
                           "Retry Mode: On (retries unanswered questions until all are answered); (Forced)\n"})
    EXPECT_NE(opening.find(line), std::string::npos) << line << opening;

  // In an exam a wrong answer is final: the [P]40 question earns nothing and
  // the three others share the remaining 60 points.
  student.press(" ", "4. Session");
  student.press("2", "1/4 done (0/4 right)");
  student.press(" ", "addresses of this machine.");
  student.press("ip a\r\r", "2/4 done (1/4 right)");
  student.press(" ", "4. 80");
  student.press("1", "3/4 done (2/4 right)");
  student.press(" ", "sending 4 packets.");
  student.press("ping  10.0.0.1 -c 4\r\r", "Finito");
  EXPECT_NE(student.sinceLastKey().find("Total Points: 60.0% (+20.0%)\n4/4 done (3/4 right)"), std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);
  bool reported = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    reported |= std::regex_match(entry.path().filename().string(), std::regex(R"(forced-exam\.txt\.\d{8}-\d{6}\.report)"));
  EXPECT_TRUE(reported);
}

TEST(Guides, EveryQuestionFileOfTheGuideLoads) {
  const std::vector<std::string> boxes = questionFileBoxes(sourceFile("docs/question-files.md"));
  ASSERT_GE(boxes.size(), 8u);
  AcceptingServer web;
  for (size_t i = 0; i < boxes.size(); ++i) {
    TempDir dir;
    expectLoadedWhole(runWithoutAnswers(dir, "guide.txt", boxes[i], web), boxes[i], boxes[i]);
  }
}

TEST(Guides, EveryConfigKeyIsInTheTableOfKeys) {
  const std::string guide = sourceFile("docs/question-files.md");
  const size_t section = guide.find("### The keys");
  ASSERT_NE(section, std::string::npos);
  const std::string table = guide.substr(section, guide.find("\n### ", section + 1) - section);
  std::vector<std::string> keys = {"reportPassword", "decryptable"};
  for (const auto& entry : qm::optionConfigKeys()) keys.push_back(entry.second);
  for (const std::string& key : keys) EXPECT_NE(table.find("| `" + key + "`"), std::string::npos) << key;
}

// One row of the guide's table of typed answers: the lines typed and the score.
struct TypedAnswer {
  std::vector<std::string> lines;
  int score = 0;
};

// The table under "How a written answer is scored": rows such as
// | `ls -l`, `pwd`, `cd /tmp` | 2 of 2, 1 extra | 100% − 25% = 75% | 7.5 |
std::vector<TypedAnswer> scoredAnswersOfTheGuide(const std::string& guide) {
  const size_t section = guide.find("### How a written answer is scored");
  const size_t next = guide.find("\n## ", section);
  const std::string text = guide.substr(section, next - section);
  std::vector<TypedAnswer> rows;
  const std::regex row(R"(\n\| (`[^|]*`) \| [^|]* \| ([^|]*) \| [^|]* \|)");
  const std::regex typed("`([^`]*)`"), lastPercent(R"((\d+)%\s*$)");
  for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
    TypedAnswer answer;
    const std::string cells = (*it)[1].str(), score = (*it)[2].str();
    for (std::sregex_iterator t(cells.begin(), cells.end(), typed), e; t != e; ++t) answer.lines.push_back((*t)[1]);
    std::smatch percent;
    if (std::regex_search(score, percent, lastPercent)) answer.score = std::stoi(percent[1]);
    rows.push_back(answer);
  }
  return rows;
}

TEST(Guides, WrittenAnswersScoreAsTheGuideSays) {
  const std::string guide = sourceFile("docs/question-files.md");
  std::string question;
  for (const std::string& box : questionFileBoxes(guide))
    if (box.find("[W]ls -l[||]ls -la") != std::string::npos) question = box;
  ASSERT_FALSE(question.empty());
  const std::vector<TypedAnswer> rows = scoredAnswersOfTheGuide(guide);
  ASSERT_GE(rows.size(), 5u);

  for (const TypedAnswer& row : rows) {
    TempDir dir;
    dir.write("written.txt", question);
    StudentAtTerminal student(dir, {"written.txt", "--terminal", "--retryOff"});
    student.press(" ", "go to /tmp.");
    std::string keys;
    for (const std::string& line : row.lines) keys += line + "\r";
    student.press(keys + "\r", "Finito");
    const std::string shown = student.sinceLastKey();
    const std::string label = keys + " -> " + std::to_string(row.score) + "%";
    const std::string total = std::to_string(row.score) + ".0%";
    if (row.score == 100)
      EXPECT_NE(shown.find("Totally Right Answer! (100%)"), std::string::npos) << label << shown;
    else if (row.score == 0)
      EXPECT_NE(shown.find("Wrong Answer!!!"), std::string::npos) << label << shown;
    else
      EXPECT_NE(shown.find("Answer only " + total + " partially right"), std::string::npos) << label << shown;
    // The only question is worth 100: the total is the score.
    EXPECT_NE(shown.find("Total Points: " + total), std::string::npos) << label << shown;
    EXPECT_EQ(student.exitStatus(), 0);
  }
}

// The example web server, started on a free port of 127.0.0.1.
class RunningExampleServer {
 public:
  /// Lets in the users of `usersFile`, or anyone when it is empty.
  RunningExampleServer(const TempDir& dir, const std::string& usersFile)
      : process_(qmtest::withArgs(
            {"/usr/bin/env", "python3", kSource + "/examples/web-server.py", "--port", "0", "--data",
             dir.file("results")},
            usersFile.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--users", usersFile})) {
    const std::string listening = "Listening on http://127.0.0.1:";
    const auto at = process_.waitFor(listening);
    if (!at) return;
    const auto end = process_.waitFor(" ", *at);
    if (end) address_ = "http://127.0.0.1:" + process_.output().substr(*at, *end - 1 - *at);
  }
  /// "http://127.0.0.1:<port>", or empty when the server did not start.
  const std::string& address() const { return address_; }
  std::string output() { return qmtest::screenText(process_.output()); }

 private:
  qmtest::PtyProcess process_;
  std::string address_;
};

TEST(ExampleServer, RecordsTheLoginTheGradeAndTheReport) {
  TempDir dir;
  RunningExampleServer server(dir, dir.write("names.txt", "ana\nbia\n"));
  ASSERT_FALSE(server.address().empty()) << server.output();
  dir.write("web-exam.txt", replaceEvery(sourceFile("examples/web-exam.txt"), kExampleServer, server.address()));

  StudentAtTerminal student(dir, {"web-exam.txt", "--webAuthUser", "ana", "--terminal", "--shuffleQuestionsOff",
                                  "--shuffleOptionsOff"});
  student.expect("Ready!");
  EXPECT_NE(student.screen().find("Web authentication successful for user \"ana\"...\n"), std::string::npos);
  EXPECT_NE(student.screen().find("Web Authentication: User ana; (Forced)\n"), std::string::npos);
  student.press(" ", "folder you are in?");
  student.press("pwd\r\r", "1/2 done (1/2 right)");
  student.press(" ", "4. 8080");
  student.press("1", "Finito");
  student.expect("Exam grade submitted successfuly to the server...");
  student.expect("Report submitted successfuly to the server...");
  EXPECT_EQ(student.exitStatus(), 0);

  // The grade with four decimals, and the very report the program kept.
  const std::string grades = qm::readFileToString(dir.file("results/grades.csv"));
  EXPECT_TRUE(std::regex_match(grades, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d;ana;100\.0000\n)"))) << grades;
  std::vector<std::string> received, kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("results/reports")))
    received.push_back(entry.path().string());
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (std::regex_match(entry.path().filename().string(), std::regex(R"(web-exam\.txt\.\d{8}-\d{6}\.report)")))
      kept.push_back(entry.path().string());
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::filesystem::path(received[0]).filename().string().starts_with("ana-"));
  const std::string report = qm::readFileToString(received[0]);
  EXPECT_EQ(report, qm::readFileToString(kept[0]));
  EXPECT_NE(report.find("What's the command that prints the folder you are in?"), std::string::npos);

  // A user who is not on the list is turned away before the first question.
  const RunResult refused = qmtest::runQuizmill({"web-exam.txt", "--webAuthUser", "zed", "--terminal"},
                                                StudentAtTerminal::optionsFor(dir));
  EXPECT_EQ(refused.exitStatus, 0);
  EXPECT_NE(refused.err.find("Web authentication failed for user \"zed\"...\nThe server answered \"0\" with status 200 "
                             "instead of \"1\"...\nCheck if the provided username is correct...\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out.find("Ready!"), std::string::npos);
  EXPECT_EQ(qm::readFileToString(dir.file("results/grades.csv")), grades);
}

// Students whose names come to one file name (every accented letter becomes
// "_") post their reports at the same moment, each twice: every report that
// the server answered "1" to is kept, whole, in a file of its own.
TEST(ExampleServer, KeepsEveryReportItAccepted) {
  TempDir dir;
  RunningExampleServer server(dir, "");
  ASSERT_FALSE(server.address().empty()) << server.output();
  const std::vector<std::string> names = {"josé", "josè", "josê", "josë", "josē", "josĕ", "josė"};
  constexpr int kPostsEach = 2;
  const int posts = static_cast<int>(names.size()) * kPostsEach;
  std::vector<qm::FormReply> replies(static_cast<size_t>(posts));
  std::latch start(posts);
  std::vector<std::thread> students;
  for (int i = 0; i < posts; ++i) {
    students.emplace_back([&, i] {
      const std::string& name = names[static_cast<size_t>(i) % names.size()];
      start.arrive_and_wait();  // as close together as threads can be
      replies[static_cast<size_t>(i)] =
          qm::postForm(server.address() + "/report",
                       {{"u", name}, {"report", "Report " + std::to_string(i) + " of " + name + "\n"}});
    });
  }
  for (std::thread& student : students) student.join();

  std::multiset<std::string> accepted, kept;
  for (int i = 0; i < posts; ++i)
    if (replies[static_cast<size_t>(i)].isOne())
      accepted.insert("Report " + std::to_string(i) + " of " + names[static_cast<size_t>(i) % names.size()] + "\n");
  EXPECT_EQ(accepted.size(), static_cast<size_t>(posts)) << server.output();
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("results/reports"))) {
    EXPECT_TRUE(entry.path().filename().string().starts_with("jos_-")) << entry.path();
    kept.insert(qm::readFileToString(entry.path().string()));
  }
  EXPECT_EQ(kept, accepted) << server.output();
}

// A user name that holds a line end, ";" or a control character would write
// rows of its own into the grades list: the server refuses it at each
// address, and writes nothing. Other names are written as they are.
TEST(ExampleServer, RefusesUserNamesThatWouldBreakItsLists) {
  TempDir dir;
  RunningExampleServer server(dir, "");
  ASSERT_FALSE(server.address().empty()) << server.output();
  const std::string forged = "eve;100.0000\n2026-12-15 23:59:00;ana";
  for (const std::string& name :
       {forged, std::string("a\rb"), std::string("a\tb"), std::string("a\x1b[2Jb"), std::string("a\x7f"),
        std::string("a\xc2\x85"), std::string("a\xe2\x80\xa8"), std::string("a\x9b"), std::string(";")}) {
    SCOPED_TRACE(name);
    for (const char* path : {"/login", "/grade", "/report"}) {
      const qm::FormReply reply =
          qm::postForm(server.address() + path, {{"u", name}, {"v", "100.0000"}, {"report", "r"}});
      EXPECT_EQ(reply.end, qm::PostEnd::kAnswered) << path;
      EXPECT_EQ(reply.body, "0") << path;
    }
  }
  EXPECT_FALSE(qm::fileExists(dir.file("results/grades.csv")));
  EXPECT_FALSE(qm::fileExists(dir.file("results/reports")));

  // Through the program, the forged name is turned away at the login.
  dir.write("web-exam.txt", replaceEvery(sourceFile("examples/web-exam.txt"), kExampleServer, server.address()));
  const RunResult refused =
      qmtest::runQuizmill({"web-exam.txt", "--webAuthUser", forged, "--terminal"}, StudentAtTerminal::optionsFor(dir));
  EXPECT_NE(refused.err.find("Check if the provided username is correct...\n"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out.find("Ready!"), std::string::npos);

  const std::string plain[] = {"ana", "josé", "O'Neil", "Ana Sá"};
  for (const std::string& name : plain)
    EXPECT_TRUE(qm::postForm(server.address() + "/grade", {{"u", name}, {"v", "50.0000"}}).isOne()) << name;
  const std::string grades = qm::readFileToString(dir.file("results/grades.csv"));
  const std::regex row(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d;(.*);50\.0000)");
  std::vector<std::string> written;
  for (const std::string& line : qm::splitByString(grades, "\n")) {
    std::smatch match;
    if (std::regex_match(line, match, row)) written.push_back(match[1]);
  }
  EXPECT_EQ(written, std::vector<std::string>(std::begin(plain), std::end(plain))) << grades;
}

}  // namespace
