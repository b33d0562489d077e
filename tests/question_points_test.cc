// Points near the float limit, as a student meets them: the real binary in a
// pseudo-terminal, every question answered right. The running points and the
// grade sent to the exam's server stay finite numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>

#include "support/form_decode.h"
#include "support/http_server.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using qmtest::PtyProcess;
using qmtest::TempDir;

// Runs the program on `args` in the terminal and answers each of its
// `questions` one-option questions with "1"; returns everything shown.
std::string answerAllRight(const TempDir& dir, const std::vector<std::string>& args, int questions) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["HOME"] = dir.path();
  options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
  // The file first: after an option it would be the option's value.
  std::vector<std::string> argv = {qmtest::quizmillBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"--terminal", "--retryOff", "--shuffleQuestionsOff"});
  PtyProcess pty(argv, options);
  size_t at = 0;
  for (int i = 1; i <= questions; ++i) {
    const std::string question = "q" + std::to_string(i);
    EXPECT_TRUE(pty.waitForCanonical(false)) << pty.output();
    pty.send(" ");
    const auto shown = pty.waitFor(question + "\r\n", at);
    EXPECT_TRUE(shown.has_value()) << pty.output();
    if (!shown) break;
    EXPECT_TRUE(pty.waitForCanonical(false)) << pty.output();
    pty.send("1");
    const auto done = pty.waitFor(std::to_string(i) + "/" + std::to_string(questions) + " done", *shown);
    EXPECT_TRUE(done.has_value()) << pty.output();
    if (!done) break;
    at = *done;
  }
  EXPECT_EQ(pty.wait(), 0);
  return pty.output();
}

// The numbers of every "Total Points: " line, in order.
std::vector<double> totalPoints(const std::string& shown) {
  std::vector<double> totals;
  const std::string label = "Total Points: ";
  for (size_t at = shown.find(label); at != std::string::npos; at = shown.find(label, at + 1)) {
    const size_t end = shown.find('%', at);
    const std::string number = shown.substr(at + label.size(), end - at - label.size());
    EXPECT_EQ(number.find_first_not_of("-0123456789."), std::string::npos) << number;
    totals.push_back(std::strtod(number.c_str(), nullptr));
  }
  return totals;
}

TEST(QuestionPoints, ShareBeyondTheFloatRangeStaysFinite) {
  TempDir dir;
  // What the first two leave for the third, 100 - 6e38, is beyond the float
  // range; the third gets nothing.
  dir.write("exam.txt", "[Q]q1\n[P]3e38\n[1]a\n\n[Q]q2\n[P]3e38\n[1]a\n\n[Q]q3\n[1]a\n");
  const std::vector<double> totals = totalPoints(answerAllRight(dir, {"exam.txt"}, 3));
  ASSERT_EQ(totals.size(), 3u);
  for (double total : totals) EXPECT_TRUE(std::isfinite(total)) << total;
  EXPECT_DOUBLE_EQ(totals[2], 2.0 * double{3e38f});
}

// Points beyond 100%: a right answer to the question without points never
// lowers the total, and the loading says once what happened.
TEST(QuestionPoints, PointsBeyondTheWholeExamLeaveNothingToShare) {
  TempDir dir;
  dir.write("exam.txt", "[Q]q1\n[P]80\n[1]a\n\n[Q]q2\n[P]60\n[1]a\n\n[Q]q3\n[1]a\n");
  const std::string shown = answerAllRight(dir, {"exam.txt"}, 3);
  EXPECT_EQ(totalPoints(shown), (std::vector<double>{80, 140, 140}));
  const std::string line =
      "Quizz: 3 questions loaded!\r\nAttention!!! The points of the questions add up to 140.0%, more than 100%, so "
      "the questions without points are worth 0%...\r\n";
  EXPECT_NE(shown.find(line), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Attention!!!"), shown.rfind("Attention!!!"));
}

TEST(QuestionPoints, GradeBeyondTheFloatRangeIsSentAsTheLargestFloat) {
  qmtest::HttpServer server;
  server.setReply("/login", {.body = "1"});
  server.setReply("/grade", {.body = "1"});
  TempDir dir;
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            "[/CONFIG]\n[Q]q1\n[P]3e38\n[1]a\n\n[Q]q2\n[P]3e38\n[1]a\n\n[Q]q3\n[P]3e38\n[1]a\n");
  const std::string shown = answerAllRight(dir, {"exam.txt", "--webAuthUser", "ana"}, 3);
  const std::vector<double> totals = totalPoints(shown);
  ASSERT_EQ(totals.size(), 3u);
  EXPECT_DOUBLE_EQ(totals[2], 3.0 * double{3e38f});
  EXPECT_NE(shown.find("Exam grade submitted successfuly to the server..."), std::string::npos) << shown;
  std::map<std::string, std::string> grade;
  for (const auto& request : server.requests())
    if (request.path == "/grade") grade = qmtest::decodeFormBody(request.body);
  EXPECT_EQ(grade["v"], "340282346638528859811704183484516925440.0000");
}

}  // namespace
