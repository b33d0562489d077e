// Web exams run by the real program in the terminal against a server on
// 127.0.0.1 that the test starts: what the login and the uploads take for the
// server's "1", what they say while they wait and when they fail, where a
// report that the server did not take is kept, and which runs post a grade.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "config/settings.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/form_decode.h"
#include "support/http_server.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"
#include "support/text_counts.h"
#include "util/files.h"

namespace {

using qmtest::HttpReply;
using qmtest::HttpServer;
using qmtest::RunOptions;
using qmtest::RunResult;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::CertificateFiles;
using qmtest::CertificateKind;

const std::string kLongerThanSent = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1";

// The replies cut off in transit whose first byte is the "1" of success.
const struct {
  const char* name;
  HttpReply reply;
} kCutReplies[] = {
    {"a length longer than sent", {.raw = kLongerThanSent}},
    {"reset after 1", {.raw = kLongerThanSent, .ending = HttpReply::Ending::kReset}},
    {"chunked without its last chunk", {.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n"}},
};

class WebExamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::initGlobalState();
    setenv("QUIZMILL_SETTINGS", qmtest::fixtureSettingsFile().c_str(), 1);
    reportPassword = qm::reportPasswordFor(qmtest::fixtureKeys(), qmtest::fixtureKeys().defaultPassword);
    for (const char* path : {"/login", "/grade", "/report"}) server.setReply(path, {.body = "1"});
  }

  // exam.txt in `folder` (or `name` there), logging in and posting to the
  // test's server; its author has an apostrophe, which the report upload
  // doubles.
  void writeExam(const TempDir& folder, const std::string& reportUrl = "", const std::string& name = "exam.txt") const {
    folder.write(name, "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                           ";webReportUrl=" + (reportUrl.empty() ? server.url("/report") : reportUrl) +
                           "[/CONFIG]\n[Q]What's 2+2?\n[1]4\n[0]5\n\n[Q]Type pwd\n[W]pwd\n[A]Ana O'Neil\n");
  }

  // The exam run with standard input closed: it ends at once, and the
  // uploads follow.
  RunResult run(const std::vector<std::string>& more = {}) const {
    return qmtest::runQuizmill(qmtest::withArgs({"exam.txt", "--webAuthUser", "ana", "--terminal"}, more),
                               StudentAtTerminal::optionsFor(dir));
  }

  // The exam run from exam/exam.txt in `dir`, a folder that takes no report,
  // with `home` for HOME and `temporary` for TMPDIR, when neither folder is
  // made; the server takes no report, so the run keeps it. Root writes into
  // read-only folders anyway, so under root the program runs as another user:
  // nothing where it cannot.
  std::optional<RunResult> runKeepingTheReportBesideAReadOnlyExam(const std::string& home,
                                                                  const std::string& temporary) {
    if (qmtest::unprivilegedCommand({qmtest::quizmillBinary()}).empty()) return std::nullopt;
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directory(dir.file("exam"));
    writeExam(dir, "", "exam/exam.txt");
    fs::permissions(dir.file("exam"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    server.setReply("/report", {.status = 500});
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.workingDirectory = dir.file("exam");
    options.environment["HOME"] = home;
    options.environment["TMPDIR"] = temporary;
    return qmtest::runCommand(
        qmtest::unprivilegedCommand({qmtest::quizmillBinary(), "exam.txt", "--webAuthUser", "ana", "--terminal"}),
        options);
  }

  // The paths posted to, in order.
  std::vector<std::string> postedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }

  // The end time that a terminal report shows, as a report's name carries it.
  static std::string endStamp(const std::string& report) {
    const size_t at = report.rfind("Ended at: ");
    if (at == std::string::npos) return "";
    std::tm time{};
    if (strptime(report.c_str() + at + 10, "%a %b %d %Y %H:%M:%S", &time) == nullptr) return "";
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time);
    return stamp;
  }

  // The final reports (plain) in `folder`.
  static std::vector<std::string> finalReportsIn(const TempDir& folder) {
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (std::regex_match(entry.path().filename().string(), std::regex(R"(exam\.txt\.\d{8}-\d{6}\.report)")))
        reports.push_back(entry.path().string());
    return reports;
  }

  std::string line(const std::string& url, const std::string& what) const {
    return "Contacting the server at " + url + " to send " + what + ", waiting 60 seconds at most...\n";
  }

  HttpServer server;
  TempDir dir;
  std::string reportPassword;
};

// A reply that stops short after its "1" is no "1": the login fails, or the
// grade and the report are not confirmed; no line says "submitted".
TEST_F(WebExamTest, CutRepliesAreNeverTheServersOne) {
  writeExam(dir);
  for (const auto& c : kCutReplies) {
    SCOPED_TRACE(c.name);
    server.setReply("/login", c.reply);
    RunResult result = run();
    EXPECT_EQ(result.exitStatus, 0);
    // The login is said on standard error, before the run shows its screen.
    EXPECT_NE(result.err.find(line(server.url("/login"), "the user name") +
                              "Web authentication failed for user \"ana\"...\n"
                              "The connection broke before the server's whole answer arrived ("),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("successful"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Check if the provided username"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Ready!"), std::string::npos) << result.out;

    server.setReply("/login", {.body = "1"});
    server.setReply("/grade", c.reply);
    server.setReply("/report", c.reply);
    result = run({"--writeReport"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("Web authentication successful for user \"ana\"...\n"), std::string::npos);
    for (const std::string what : {"exam grade", "report"})
      EXPECT_NE(result.out.find("The server didn't confirm the " + what +
                                ", please tell your teacher...\nThe connection broke before the server's whole "
                                "answer arrived ("),
                std::string::npos)
          << result.out;
    EXPECT_EQ(qmtest::occurrences(result.out, " may have arrived...\n"), 2u) << result.out;
    EXPECT_EQ(result.out.find("submitted"), std::string::npos) << result.out;
  }
}

// Before each wait a line says where the program posts and what; a server
// that answered and said no is told apart from one that was never reached,
// and only the first may mean a wrong user name.
TEST_F(WebExamTest, EachWaitAndEachFailureIsSaid) {
  writeExam(dir);
  RunResult result = run();
  const std::string& out = result.out;
  const size_t login = result.err.find(line(server.url("/login"), "the user name") +
                                       "Web authentication successful for user \"ana\"...\n");
  const size_t grade = out.find(line(server.url("/grade"), "the exam grade (0.0000)"));
  const size_t report = out.find(line(server.url("/report"), "the report"));
  ASSERT_NE(login, std::string::npos) << result.err;
  ASSERT_NE(grade, std::string::npos) << out;
  ASSERT_NE(report, std::string::npos) << out;
  EXPECT_LT(grade, out.find("Exam grade submitted successfuly to the server...\n"));
  EXPECT_LT(report, out.find("Report submitted successfuly to the server...\n"));

  const std::string unreached = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort());
  const struct {
    const char* name;
    std::string loginUrl;
    HttpReply loginReply;
    std::string cause;
    bool checkTheName;
  } cases[] = {
      {"refused",
       server.url("/login"),
       {.body = "0"},
       "The server answered \"0\" with status 200 instead of \"1\"...\n",
       true},
      // A script that prints "1" and then fails: nothing was saved.
      {"1, then a failure",
       server.url("/login"),
       {.status = 500, .body = "1"},
       "The server reported a failure with status 500 (its answer: \"1\")...\n",
       false},
      // A "1" that the script wraps is refused, but the name is not to blame.
      {"1 and a line end",
       server.url("/login"),
       {.body = "1\n"},
       "The server answered \"1\\n\" with status 200 instead of \"1\" alone: no blank, line break or byte-order "
       "mark may go with it...\n",
       false},
      {"a blank and 1", server.url("/login"), {.body = " 1"}, "The server answered \" 1\" with status 200 instead of \"1\" alone", false},
      {"a byte-order mark and 1",
       server.url("/login"),
       {.body = "\xEF\xBB\xBF" "1"},
       "The server answered \"\\xEF\\xBB\\xBF1\" with status 200 instead of \"1\" alone",
       false},
      {"not found",
       server.url("/nowhere"),
       {},
       "The server reported a failure with status 404 (with no text)...\n",
       false},
      {"nobody there", unreached + "/login", {}, "The program couldn't connect to the server (", false},
      {"too long",
       server.url("/login"),
       {.body = std::string(5000, '1')},
       "The server answered with status 200 and more than 4 KB of text instead of \"1\"...\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.setReply("/login", c.loginReply);
    dir.write("exam.txt", "[CONFIG]webAuthUrl=" + c.loginUrl + "[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n");
    result = run();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    const std::string failed =
        line(c.loginUrl, "the user name") + "Web authentication failed for user \"ana\"...\n" + c.cause;
    EXPECT_NE(result.err.find(failed), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Check if the provided username is correct...\n") != std::string::npos, c.checkTheName)
        << result.err;
  }
}

// With reports off, a report that the server did not take is written on the
// machine as an exam's report is, in both forms, readable by its owner only,
// and the run says where. The grade is not the report: it stays the server's.
TEST_F(WebExamTest, AReportTheServerDidNotTakeIsKeptWhenReportsAreOff) {
  const std::string unreached = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort()) + "/report";
  const struct {
    const char* name;
    HttpReply reply;
    std::string url;  // empty: the server's
    std::string said;
  } cases[] = {
      {"a server error", {.status = 500, .body = "full"}, "", "The server didn't accept the report"},
      // Slow to fail: the report is still named by the end time it shows.
      {"1, then a failure, slowly",
       {.status = 500, .body = "1", .delay = std::chrono::milliseconds(1500)},
       "",
       "The server didn't accept the report"},
      {"cut off", {.raw = kLongerThanSent}, "", "The server didn't confirm the report"},
      {"nobody there", {}, unreached, "The report wasn't sent to the server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    writeExam(folder, c.url);
    server.setReply("/report", c.reply);
    const size_t before = server.requests().size();
    const RunResult result =
        qmtest::runQuizmill({"exam.txt", "--webAuthUser", "ana", "--terminal"}, StudentAtTerminal::optionsFor(folder));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("Write Report: Off;"), std::string::npos);
    const size_t said = result.out.find(c.said + ", please tell your teacher...\n");
    ASSERT_NE(said, std::string::npos) << result.out;

    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (std::regex_match(entry.path().filename().string(), std::regex(R"(exam\.txt\.\d{8}-\d{6}\.report)")))
        reports.push_back(entry.path().string());
    ASSERT_EQ(reports.size(), 1u) << result.out;
    const std::string& path = reports[0];
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t where =
        result.out.find("Report saved as \"" + name + "\" and the encrypted as \"" + name + ".qm\"...\n");
    EXPECT_NE(where, std::string::npos) << result.out;
    EXPECT_GT(where, said);
    for (const std::string& file : {path, path + ".qm"}) {
      struct stat info {};
      ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    const std::string kept = qm::readFileToString(path);
    EXPECT_EQ(qmtest::decipheredReport(path + ".qm", reportPassword), kept);
    EXPECT_NE(kept.find("Exam Author: Ana O'Neil\n"), std::string::npos) << kept;
    EXPECT_TRUE(kept.ends_with("Bye Bye!!!\nFinito\n")) << kept;
    EXPECT_EQ(endStamp(kept), name.substr(std::string("exam.txt.").size(), 15)) << kept;
    // The very text that was posted, its apostrophes no longer doubled.
    const auto requests = server.requests();
    for (size_t i = before; i < requests.size(); ++i) {
      if (requests[i].path != "/report") continue;
      std::string posted = qmtest::decodeFormBody(requests[i].body)["report"];
      for (size_t at = posted.find("''"); at != std::string::npos; at = posted.find("''", at + 1)) posted.erase(at, 1);
      EXPECT_EQ(posted, kept);
    }
  }

  // A report the server took, and a run that keeps its own report, leave
  // only what they left before.
  for (const bool reportsOn : {false, true}) {
    SCOPED_TRACE(reportsOn ? "reports on, not taken" : "reports off, taken");
    TempDir folder;
    writeExam(folder);
    server.setReply("/report", reportsOn ? HttpReply{.status = 500} : HttpReply{.body = "1"});
    const RunResult result = qmtest::runQuizmill(
        qmtest::withArgs({"exam.txt", "--webAuthUser", "ana", "--terminal"},
                         reportsOn ? std::vector<std::string>{"--writeReport"} : std::vector<std::string>{}),
        StudentAtTerminal::optionsFor(folder));
    EXPECT_EQ(qmtest::occurrences(result.out, "Report saved as"), reportsOn ? 1u : 0u) << result.out;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      files += entry.path().filename().string().find(".report") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, reportsOn ? 2u : 0u);
  }
}

// Where the exam's folder takes no report, the kept report goes where
// reports go then.
TEST_F(WebExamTest, AKeptReportGoesWhereReportsFallBackTo) {
  std::filesystem::create_directory(dir.file("home"));
  std::filesystem::permissions(dir.file("home"), std::filesystem::perms::all);
  const std::optional<RunResult> run = runKeepingTheReportBesideAReadOnlyExam(dir.file("home"), dir.file("no-tmp"));
  if (!run) GTEST_SKIP() << "running as root without setpriv, or nobody cannot run the program";
  const RunResult& result = *run;
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_NE(result.out.find("so the reports now go to the \"" + dir.file("home") + "\" folder..."), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Report saved as \"" + dir.file("home") + "/exam.txt."), std::string::npos) << result.out;
  EXPECT_FALSE(qmtest::finalReport(dir.file("home")).empty());
}

// A kept report that no folder takes is said, and fails the exit status, for
// the scripts that collect the runs.
TEST_F(WebExamTest, AKeptReportWrittenNowhereFailsTheExitStatus) {
  const std::optional<RunResult> run =
      runKeepingTheReportBesideAReadOnlyExam(dir.file("no-home"), dir.file("no-tmp"));
  if (!run) GTEST_SKIP() << "running as root without setpriv, or nobody cannot run the program";
  EXPECT_NE(run->out.find("The report couldn't be saved as \"exam.txt."), std::string::npos) << run->out;
  EXPECT_EQ(run->exitStatus, 1) << run->out;
}

// A run without points has no grade to post: mental mode posts the report
// alone. Other runs post both.
TEST_F(WebExamTest, OnlyRunsWithPointsPostAGrade) {
  writeExam(dir);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> paths;
  } cases[] = {
      {"mental mode", {"--mentalMode"}, {"/login", "/report"}},
      {"practice", {}, {"/grade", "/login", "/report"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = server.requests().size();
    const RunResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 0);
    std::vector<std::string> paths = postedPaths();
    paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(before));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, c.paths) << result.out;
    const bool graded = c.paths.size() == 3;
    EXPECT_EQ(result.out.find("exam grade") != std::string::npos, graded) << result.out;
    EXPECT_EQ(result.out.find("Exam grade submitted") != std::string::npos, graded) << result.out;
    EXPECT_NE(result.out.find("Report submitted successfuly to the server...\n"), std::string::npos) << result.out;
  }
}

// Ctrl+C while the program waits for the server loses nothing: the report is
// on the disk before the upload starts, the run says where, and then ends as
// Ctrl+C ends it. With reports off it is the report that was being sent,
// named by the end time it shows; with reports on, the run's own.
TEST_F(WebExamTest, CtrlCWhileTheServerIsWaitedForLosesNoReport) {
  server.setReply("/grade", {.status = 500, .body = "1"});
  server.setReply("/report", {.body = "1", .neverAnswer = true});
  for (const bool reportsOn : {false, true}) {
    SCOPED_TRACE(reportsOn ? "reports on" : "reports off");
    TempDir folder;
    writeExam(folder);
    const size_t before = server.requests().size();
    std::vector<std::string> argv = {qmtest::quizmillBinary(), "exam.txt",  "--webAuthUser", "ana", "--terminal",
                                     "--retryOff", "--shuffleQuestionsOff", "--shuffleOptionsOff"};
    if (reportsOn) argv.push_back("--writeReport");
    StudentAtTerminal student(argv, StudentAtTerminal::optionsFor(folder));
    student.expect("Ready!");
    student.press(" ", "2. 5");
    student.press("1", "1/2 done");
    student.press(" ", "Type pwd");
    student.press("pwd\r\r", server.url("/report") + " to send the report, waiting 60 seconds at most...");
    ASSERT_TRUE(server.waitForRequests(before + 3)) << student.screen();
    student.expect("The server didn't accept the exam grade, please tell your teacher...");
    student.pty().send("\x03");
    EXPECT_EQ(student.exitStatus(), -1);
    EXPECT_EQ(student.pty().terminatingSignal(), SIGINT);

    const std::vector<std::string> reports = finalReportsIn(folder);
    ASSERT_EQ(reports.size(), 1u) << student.screen();
    const std::string name = std::filesystem::path(reports[0]).filename().string();
    const std::string saved = "Report saved as \"" + name + "\" and the encrypted as \"" + name + ".qm\"...\n";
    const std::string shown = qmtest::screenText(student.screen());
    EXPECT_NE(shown.find("Stopped waiting for the server...\n" + saved), std::string::npos) << shown;
    const std::string kept = qm::readFileToString(reports[0]);
    EXPECT_EQ(qmtest::decipheredReport(reports[0] + ".qm", reportPassword), kept);
    EXPECT_EQ(endStamp(kept), name.substr(std::string("exam.txt.").size(), 15)) << kept;
    EXPECT_NE(kept.find("Type pwd"), std::string::npos) << kept;
  }
}

// A report cut off by a reset before the server read all of it did not
// arrive, and the run does not say it may have: it says it wasn't sent, and
// keeps it.
TEST_F(WebExamTest, AReportResetPartWayIsNotSaidToHaveArrived) {
  // The opening lines trace every question: some 130 KB of report.
  std::string questions;
  for (int i = 0; i < 15000; ++i) questions += "[Q]q\n[1]a\n[0]b\n";
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webReportUrl=" + server.url("/report") +
                            "[/CONFIG]\n" + questions);
  server.setReply("/report", {.resetAfterBodyBytes = 65 * 1024});
  const RunResult result = run();
  EXPECT_EQ(result.exitStatus, 0);
  const auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, "/report");
  EXPECT_GT(qm::readFileToString(finalReportsIn(dir).at(0)).size(), 130u * 1024) << result.out;
  EXPECT_NE(result.out.find("The report wasn't sent to the server, please tell your teacher...\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("may have arrived"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Report saved as \""), std::string::npos) << result.out;
}

// A proxy that is down, or that wants a password, is named as the proxy it is,
// never taken for the server.
TEST_F(WebExamTest, TheProxyInUseIsNamedWhenItFails) {
  HttpServer proxy;
  proxy.setOtherReply({.status = 407, .headers = {{"Proxy-Authenticate", "Basic realm=\"school\""}}});
  const std::string down = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort());
  const struct {
    const char* name;
    std::string proxy;
    std::string cause;
  } cases[] = {
      {"a proxy that wants a password", proxy.url(""),
       "The proxy " + proxy.url("") + " wants a user name and password (status 407): give them in the proxy variable, "
       "as http://user:password@proxy:port...\n"},
      {"a proxy that is down", down, "The program couldn't connect to the proxy " + down + " ("},
  };
  writeExam(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment["http_proxy"] = c.proxy;
    options.environment["no_proxy"] = "";
    const RunResult result = qmtest::runQuizmill({"exam.txt", "--webAuthUser", "ana", "--terminal"}, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("Web authentication failed for user \"ana\"...\n" + c.cause), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Check if the provided username"), std::string::npos) << result.err;
  }
  EXPECT_EQ(proxy.requests().size(), 1u);
}

// A school's own certificate authority, installed as the guide says: a
// certificate it signed that has expired, or that is made for another name,
// is named as such; one it did not sign is untrusted; a good one logs in.
TEST_F(WebExamTest, CertificateProblemsAreToldApart) {
  TempDir certificates;
  const CertificateFiles authority = qmtest::makeCertificateAuthority(certificates.path());
  TempDir strangers;
  const CertificateFiles unknown = qmtest::makeCertificateAuthority(strangers.path());
  if (qmtest::withAuthorityInstalled({"/bin/true"}, authority.certificate, certificates.path()).empty())
    GTEST_SKIP() << "installing a certificate authority for one program needs root and unshare";
  const struct {
    const char* name;
    CertificateFiles signer;
    CertificateKind kind;
    std::string said;
  } cases[] = {
      {"valid", authority, CertificateKind::kValid, "Web authentication successful for user \"ana\"...\n"},
      {"expired", authority, CertificateKind::kExpired,
       "Web authentication failed for user \"ana\"...\nThe server's certificate has expired (SSL certificate "
       "problem: certificate has expired): the server's administrator must renew it, unless this machine's clock is "
       "wrong...\n"},
      {"another name", authority, CertificateKind::kOtherName,
       "Web authentication failed for user \"ana\"...\nThe server's certificate is made for another name than "
       "\"127.0.0.1\" ("},
      {"an unknown authority", unknown, CertificateKind::kValid,
       "Web authentication failed for user \"ana\"...\nThe server's certificate isn't trusted on this machine ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CertificateFiles files =
        qmtest::makeServerCertificate(certificates.path(), std::string("server-") + c.name, c.signer, c.kind);
    qmtest::HttpsServer https(files);
    ASSERT_FALSE(https.port().empty());
    dir.write("exam.txt", "[CONFIG]webAuthUrl=" + https.url("/login") + "[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n");
    const RunResult result = qmtest::runCommand(
        qmtest::withAuthorityInstalled({qmtest::quizmillBinary(), "exam.txt", "--webAuthUser", "ana", "--terminal"},
                                       authority.certificate, certificates.path()),
        StudentAtTerminal::optionsFor(dir));
    if (result.exitStatus == 97) GTEST_SKIP() << "no private mount here: " << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find(line(https.url("/login"), "the user name") + c.said), std::string::npos) << result.err;
    EXPECT_EQ(https.posts(), std::string(c.name) == "valid" ? 1u : 0u) << result.out;
  }
}

}  // namespace
