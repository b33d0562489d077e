// One machine, many accounts: what a student's run takes from other users
// (the installation settings, an options file in a shared folder) and what it
// leaves for them to see (reports, the argument list). The real binary, run
// as two users where the tests run as root; without root those cases skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::kOtherUser;
using qmtest::quizmillCommand;
using qmtest::RunOptions;
using qmtest::runCommand;
using qmtest::runQuizmill;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::unprivilegedCommand;

const std::string kUsersExam = "[Q]Pick?\n[1]yes\n[0]no\n";
const std::string kCsvRowStart = "\"Pick?\";";  // the options come in any order

// `argv` as the other user; empty (the caller skips) when that cannot be.
std::vector<std::string> asOtherUser(const std::vector<std::string>& argv) {
  if (::geteuid() != 0) return {};
  return unprivilegedCommand(argv);
}

// A folder every user may enter, holding a folder that every user may write
// in, as a room's shared exam folder.
std::string sharedFolder(const TempDir& dir) {
  ::chmod(dir.path().c_str(), 0755);
  const std::string room = dir.file("room");
  ::mkdir(room.c_str(), 0777);
  ::chmod(room.c_str(), 01777);
  ::chmod(dir.write("room/exam.txt", kUsersExam).c_str(), 0644);
  return room;
}

std::string startHashLine(const std::string& out) {
  const size_t at = out.find("This is the hash to start the exams: ");
  return at == std::string::npos ? std::string() : out.substr(at);
}

TEST(LocalUsers, ASettingsFileTheStudentCannotReadStopsTheRun) {
  TempDir dir;
  const std::string room = sharedFolder(dir);
  const std::string settings = dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
  ::chmod(settings.c_str(), 0600);  // "readable only where it must be"
  const std::vector<std::string> argv = asOtherUser(quizmillCommand({"exam.txt", "--terminal", "--examMode"}));
  if (argv.empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  RunOptions options;
  options.workingDirectory = room;
  options.environment["HOME"] = room;
  options.environment["QUIZMILL_SETTINGS"] = settings;
  const auto result = runCommand(argv, options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "Installation settings: \"" + settings + "\" cannot be read (Permission denied).\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(room), {}), 1);  // no report
}

// The system-wide file, put in place in a private view of /etc: when it is
// there it applies, for better or worse; only when it is not do the values
// shipped with the program count.
TEST(LocalUsers, TheSystemSettingsFileAppliesWheneverItIsThere) {
  if (::geteuid() != 0 || runCommand({"/usr/bin/unshare", "--mount", "/bin/true"}).exitStatus != 0)
    GTEST_SKIP() << "needs root, and a mount namespace of its own";
  const std::string fixture = qm::readFileToString(qmtest::fixtureSettingsFile());
  const std::string shipped = std::string(QM_SHARE_DIR) + "/settings.conf";
  const std::vector<std::string> encipher = {"--encryptFile", "exam.txt", "--password", "secret"};
  auto hashUnder = [&](const std::string& settings) {
    TempDir dir;
    dir.write("exam.txt", kUsersExam);
    RunOptions options;
    options.workingDirectory = dir.path();
    options.environment["QUIZMILL_SETTINGS"] = settings;
    return startHashLine(runQuizmill(encipher, options).out);
  };
  const struct {
    const char* name;
    std::optional<std::string> content;  // nothing: no file there
    mode_t mode;
    std::string said;  // the whole output when the run stops; else empty
    std::string hash;  // the start hash when it runs
  } cases[] = {
      {"unreadable to the student", fixture, 0600,
       "Installation settings: \"/etc/quizmill/settings.conf\" cannot be read (Permission denied).\n", ""},
      {"invalid", "defaultPassword = two words\n", 0644,
       "Installation settings: \"/etc/quizmill/settings.conf\" is not valid (passwordSalt is missing).\n", ""},
      {"readable", fixture, 0644, "", hashUnder(qmtest::fixtureSettingsFile())},
      {"absent", std::nullopt, 0, "", hashUnder(shipped)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.content && qm::fileExists("/etc/quizmill/settings.conf")) continue;  // this machine has one
    TempDir dir;
    const std::string room = sharedFolder(dir);
    const std::string upper = dir.file("upper");
    ::mkdir(upper.c_str(), 0755);
    ::mkdir(dir.file("work").c_str(), 0755);
    if (c.content) {
      ::mkdir(dir.file("upper/quizmill").c_str(), 0755);
      ::chmod(dir.write("upper/quizmill/settings.conf", *c.content).c_str(), c.mode);
    }
    const std::vector<std::string> student = asOtherUser(quizmillCommand(encipher));
    if (student.empty()) GTEST_SKIP() << "needs setpriv to run as another user";
    std::vector<std::string> argv = {
        "/usr/bin/unshare", "--mount", "/bin/sh", "-c",
        "mount --make-rprivate / && mount -t overlay overlay -o \"lowerdir=/etc,upperdir=$UPPER,workdir=$WORK\" /etc"
        " || exit 97; exec \"$@\"",
        "sh"};
    argv.insert(argv.end(), student.begin(), student.end());
    RunOptions options;
    options.workingDirectory = room;
    options.environment["HOME"] = room;
    options.environment["UPPER"] = upper;
    options.environment["WORK"] = dir.file("work");
    options.unsetEnvironment = {"QUIZMILL_SETTINGS"};
    const auto result = runCommand(argv, options);
    if (result.exitStatus == 97) GTEST_SKIP() << "no overlay mount here: " << result.err;
    if (c.said.empty()) {
      EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
      ASSERT_FALSE(c.hash.empty());
      EXPECT_EQ(startHashLine(result.out), c.hash) << result.out;
    } else {
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_EQ(result.err, c.said);
      EXPECT_EQ(result.out, "");
      EXPECT_FALSE(qm::fileExists(room + "/exam.txt.qm"));
    }
  }
}

// The room's exam run in the room, closed to input, by root or by the other
// account, whose home the room is.
qmtest::RunResult runExamIn(const std::string& room, bool otherRuns) {
  const std::vector<std::string> argv = quizmillCommand({"exam.txt", "--terminal"});
  RunOptions run;
  run.workingDirectory = room;
  run.environment["HOME"] = room;
  return runCommand(otherRuns ? asOtherUser(argv) : argv, run);
}

// One student plants ".QMargs.cfg" in the room's folder; it must not change
// how another student's run goes. Each case runs the exam once with standard
// input closed: a file that counts makes it a CSV export.
TEST(LocalUsers, AnOptionsFileCountsOnlyForItsOwnerOrWhenRootsIsThere) {
  if (asOtherUser(quizmillCommand({})).empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  const struct {
    const char* name;
    uid_t owner;     // of the file, or of the link
    bool link;       // a link to a file of root's
    bool otherRuns;  // the other user runs the exam, else root does
    std::string said;
  } cases[] = {
      {"planted by another student", kOtherUser, false, false, "it belongs to another user ("},
      {"a planted link", kOtherUser, true, false, "it isn't a regular file"},
      {"a link of one's own", 0, true, false, "it isn't a regular file"},
      {"one's own", kOtherUser, false, true, ""},
      {"root's", 0, false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string room = sharedFolder(dir);
    const std::string options = room + "/.QMargs.cfg";
    if (c.link) {
      ::chmod(dir.write("flags", "--exportToCSV\n").c_str(), 0644);
      ASSERT_EQ(::symlink(dir.file("flags").c_str(), options.c_str()), 0);
    } else {
      ::chmod(dir.write("room/.QMargs.cfg", "--exportToCSV\n").c_str(), 0644);
    }
    ASSERT_EQ(::lchown(options.c_str(), c.owner, c.owner), 0);

    const auto result = runExamIn(room, c.otherRuns);
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    if (c.said.empty()) {
      EXPECT_NE(result.out.find(kCsvRowStart), std::string::npos) << result.out;
      EXPECT_EQ(result.err.find("ignored"), std::string::npos) << result.err;
    } else {
      EXPECT_TRUE(result.err.starts_with("The options file \".QMargs.cfg\" was ignored, as " + c.said)) << result.err;
      EXPECT_EQ(result.out.find(kCsvRowStart), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;  // the exam as usual
      // The introduction, which a terminal shows once cleared, says it again.
      EXPECT_NE(result.out.find("was ignored, as " + c.said), std::string::npos) << result.out;
    }
  }
}

// A student makes ".QMargs.cfg" a sparse file of a terabyte in the room's
// folder: it costs her no disk, and no run may read it. Each run says in one
// line why the file was ignored, and goes on at once: the teacher's (root)
// and her own, and everybody's when root left a file that large.
TEST(LocalUsers, AnOptionsFileOfAnySizeNeverStopsARun) {
  if (asOtherUser(quizmillCommand({})).empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  const struct {
    const char* name;
    uid_t owner;
    bool otherRuns;
    std::string said;
  } cases[] = {
      {"the student's file, the teacher's run", kOtherUser, false, "it belongs to another user ("},
      {"the student's own file", kOtherUser, true, "it is larger than 64 KiB"},
      {"root's file, the student's run", 0, true, "it is larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string room = sharedFolder(dir);
    const std::string options = dir.write("room/.QMargs.cfg", "--exportToCSV\n");
    ASSERT_EQ(::truncate(options.c_str(), off_t{1} << 40), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(options.c_str(), c.owner, c.owner), 0);

    const auto result = runExamIn(room, c.otherRuns);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with("The options file \".QMargs.cfg\" was ignored, as " + c.said)) << result.err;
    EXPECT_EQ(result.out.find(kCsvRowStart), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;
  }
}

// Whatever the student's umask, the reports beside the exam in a shared
// folder are the student's alone: the final and the temporary one, plain
// and enciphered.
TEST(LocalUsers, ReportsInASharedFolderAreForTheStudentOnly) {
  TempDir dir;
  const std::string room = sharedFolder(dir);
  const mode_t savedMask = ::umask(022);
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.workingDirectory = room;
  StudentAtTerminal student(
      quizmillCommand({"exam.txt", "--terminal", "--writeReport", "--retryOff", "--shuffleOptionsOff"}), options);
  ::umask(savedMask);
  student.press(" ", "2. no");
  student.press("1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0) << student.screen();

  std::vector<std::string> reports;
  const std::regex name(R"(exam\.txt\.(temp\.startedAt\.\d{8}_\d{6}|\d{8}-\d{6})\.report(\.qm)?)");
  for (const auto& entry : std::filesystem::directory_iterator(room))
    if (std::regex_match(entry.path().filename().string(), name)) reports.push_back(entry.path().string());
  EXPECT_EQ(reports.size(), 4u) << student.screen();
  const std::vector<std::string> reader = asOtherUser({"/bin/cat"});
  for (const std::string& report : reports) {
    struct stat st {};
    ASSERT_EQ(::stat(report.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << report;
    if (reader.empty()) continue;
    std::vector<std::string> read = reader;
    read.push_back(report);
    EXPECT_NE(runCommand(read).exitStatus, 0) << report;  // another student cannot read it
  }
}

// `argv` run as the account `uid` with its own group `gid` alone; empty when
// that cannot be (not root, no setpriv).
std::vector<std::string> asAccount(uid_t uid, gid_t gid, const std::vector<std::string>& argv) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) return {};
  std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                                      "--regid=" + std::to_string(gid), "--clear-groups"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

// The guide's hand-in steps, as written, for a teacher who is not root: the
// teacher makes the folder, a student runs an exam and hands in the report
// pair with the guide's command, and the teacher reads the plain report and
// deciphers its twin there; another student can neither list the folder,
// nor read a report in it, nor put a file in the place of one. A copy made
// with cp stays unreadable to the teacher until its student runs chmod 640.
TEST(LocalUsers, TheGuidesHandInStepsWorkForATeacherWhoIsNotRoot) {
  constexpr uid_t kTeacher = 64010, kStudent = kOtherUser, kOtherStudent = 65533;
  TempDir dir;
  if (asAccount(kTeacher, kTeacher, {"/bin/true"}).empty()) GTEST_SKIP() << "needs root and setpriv";
  ::chmod(dir.path().c_str(), 0755);
  const std::string settings = dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
  ::chmod(settings.c_str(), 0644);
  const std::string srv = dir.file("srv");
  ASSERT_EQ(::mkdir(srv.c_str(), 0755), 0);
  ASSERT_EQ(::chown(srv.c_str(), kTeacher, kTeacher), 0);
  const std::string home = dir.file("ana");
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(::chown(dir.write("ana/exam.txt", kUsersExam).c_str(), kStudent, kStudent), 0);
  ASSERT_EQ(::chown(home.c_str(), kStudent, kStudent), 0);
  const auto run = [&](uid_t uid, const std::string& folder, const std::vector<std::string>& argv) {
    RunOptions options;
    options.workingDirectory = folder;
    options.environment["HOME"] = folder;
    options.environment["QUIZMILL_SETTINGS"] = settings;
    return runCommand(asAccount(uid, uid, argv), options);
  };
  const auto shell = [&](uid_t uid, const std::string& folder, const std::string& script) {
    return run(uid, folder, {"/bin/sh", "-c", script});
  };

  // Step 2 of the guide, the teacher's.
  ASSERT_EQ(shell(kTeacher, srv, "mkdir handin-10A && chmod 3733 handin-10A").exitStatus, 0);
  const std::string handin = srv + "/handin-10A";
  // The student's exam, and step 3: both files of the pair.
  ASSERT_EQ(run(kStudent, home, quizmillCommand({"exam.txt", "--terminal", "--examMode"})).exitStatus, 0);
  std::vector<std::string> pair;
  for (const std::string& name : qmtest::namesIn(home))
    if (name.find(".report") != std::string::npos && name.find(".temp.") == std::string::npos) pair.push_back(name);
  ASSERT_EQ(pair.size(), 2u);
  const std::string report = pair[0], twin = pair[1];
  ASSERT_EQ(twin, report + ".qm");
  const auto handIn = shell(kStudent, home, "install -m 640 -t " + handin + " " + report + " " + twin);
  ASSERT_EQ(handIn.exitStatus, 0) << handIn.err;

  // Step 4: the teacher reads and deciphers.
  const auto read = run(kTeacher, srv, {"/bin/cat", handin + "/" + report});
  EXPECT_EQ(read.exitStatus, 0) << read.err;
  EXPECT_EQ(read.out, qm::readFileToString(home + "/" + report));
  const auto deciphered = run(kTeacher, srv, quizmillCommand({"--decryptFile", handin + "/" + twin}));
  EXPECT_EQ(deciphered.exitStatus, 0) << deciphered.out << deciphered.err;
  EXPECT_EQ(qm::readFileToString(handin + "/" + twin + ".txt"), read.out);

  // Another student sees nothing of it, and replaces nothing.
  EXPECT_NE(run(kOtherStudent, srv, {"/bin/ls", handin}).exitStatus, 0);
  EXPECT_NE(run(kOtherStudent, srv, {"/bin/cat", handin + "/" + report}).exitStatus, 0);
  const std::string other = dir.file("rui");
  ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
  ASSERT_EQ(::chown(dir.write("rui/" + report, "forged").c_str(), kOtherStudent, kOtherStudent), 0);
  ASSERT_EQ(::chown(other.c_str(), kOtherStudent, kOtherStudent), 0);
  EXPECT_NE(shell(kOtherStudent, other, "install -m 640 -t " + handin + " " + report).exitStatus, 0);
  EXPECT_EQ(qm::readFileToString(handin + "/" + report), read.out);

  // A plain cp keeps the report's mode: unreadable to the teacher until the
  // student's chmod.
  ASSERT_EQ(shell(kStudent, home, "cp " + report + " " + handin + "/copied.report").exitStatus, 0);
  EXPECT_NE(run(kTeacher, srv, {"/bin/cat", handin + "/copied.report"}).exitStatus, 0);
  ASSERT_EQ(shell(kStudent, home, "chmod 640 " + handin + "/copied.report").exitStatus, 0);
  EXPECT_EQ(run(kTeacher, srv, {"/bin/cat", handin + "/copied.report"}).out, read.out);
}

bool holdsACoreFile(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("core")) return true;
  return false;
}

// A run holds the deciphered exam and its report password in memory. Its
// own account, in another shell, can neither read that memory nor make the
// run leave it in a core file. A process of that account that did not close
// itself (sleep), treated alike beside it, shows that the system would let
// the account do both.
TEST(LocalUsers, ARunsMemoryIsClosedToItsOwnAccount) {
  TempDir dir;
  const std::string room = sharedFolder(dir);
  ::mkdir((room + "/control").c_str(), 0777);
  ::chmod((room + "/control").c_str(), 0777);
  const std::string go = room + "/go";
  ASSERT_EQ(::mkfifo(go.c_str(), 0666), 0);
  ::chmod(go.c_str(), 0666);
  // The shell starts both and opens their memory itself (": 3<"), as their
  // parent, which even a system that lets a user trace only their own
  // children allows.
  const std::string script =
      "ulimit -c unlimited || exit 97\n"
      "(cd control && exec sleep 600) & control=$!\n"
      "\"$0\" \"$@\" <&0 & run=$!\n"
      "read -r word < go\n"
      "for name in control run; do eval pid=\\$$name\n"
      "  if { : 3<\"/proc/$pid/mem\"; } 2>/dev/null; then echo \"$name: memory opened\"; "
      "else echo \"$name: memory refused\"; fi\n"
      "done\n"
      "kill -ABRT $control $run; wait $control; wait $run; echo ended\n";
  // The shell comes first on the command line: whether the other account
  // may run the program itself is asked apart.
  const std::vector<std::string> argv =
      asOtherUser({"/bin/bash", "-c", script, qmtest::quizmillBinary(), "exam.txt", "--terminal", "--examMode"});
  if (argv.empty() || asOtherUser({qmtest::quizmillBinary()}).empty())
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.workingDirectory = room;
  options.environment["QUIZMILL_SETTINGS"] =
      dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
  StudentAtTerminal student(argv, options);
  student.expect("Ready!");
  ASSERT_TRUE(student.pty().waitForCanonical(false)) << student.screen();  // the run waits for a key
  const int fifo = ::open(go.c_str(), O_WRONLY);  // once the shell reads
  ASSERT_GE(fifo, 0);
  ASSERT_EQ(::write(fifo, "go\n", 3), 3);
  ::close(fifo);
  student.expect("ended");
  const std::string screen = student.screen();
  if (screen.find("control: memory opened") == std::string::npos)
    GTEST_SKIP() << "this system closes every process's memory to its own account:\n" << screen;
  EXPECT_NE(screen.find("run: memory refused"), std::string::npos) << screen;
  if (!holdsACoreFile(room + "/control"))
    GTEST_SKIP() << "core files do not go to the working folder here (/proc/sys/kernel/core_pattern)";
  EXPECT_FALSE(holdsACoreFile(room)) << screen;
}

// A student's file command on a file of root's that the student may not
// read names the file and the system's reason, as a run does, instead of
// calling it missing.
TEST(LocalUsers, AFileCommandOnAFileTheStudentCannotReadSaysSo) {
  TempDir dir;
  const std::string room = sharedFolder(dir);
  ::chmod(dir.write("room/secret.txt", kUsersExam).c_str(), 0600);
  const struct {
    std::string command, failure;
  } cases[] = {
      {"--encryptFile", "Encryption failed: "},
      {"--decryptFile", "Decryption failed: "},
      {"--makePasswordIndependent", "Operation failed: "},
      {"--forceArguments", "Operation failed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::vector<std::string> argv = asOtherUser(quizmillCommand({c.command, "secret.txt"}));
    if (argv.empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
    RunOptions options;
    options.workingDirectory = room;
    options.environment["HOME"] = room;
    options.environment["QUIZMILL_SETTINGS"] =
        dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
    const auto result = runCommand(argv, options);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.failure + "The file provided (secret.txt) can't be read: Permission denied...\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(room), {}), 2);  // exam.txt and secret.txt
  }
}

// Every local user sees every process's argument list (ps); the password
// leaves it as soon as the program has read it, each time it is given.
TEST(LocalUsers, ThePasswordLeavesTheArgumentListOnceRead) {
  TempDir dir;
  dir.write("exam.txt", kUsersExam);
  StudentAtTerminal student(dir, {"exam.txt", "--password", "early", "--terminal", "--password", "Late-Secret"});
  student.expect("Ready!");
  ASSERT_TRUE(student.pty().waitForCanonical(false));  // waits for a key
  const std::string arguments = qm::readFileToString("/proc/" + std::to_string(student.pty().pid()) + "/cmdline");
  using namespace std::string_literals;
  EXPECT_EQ(arguments, qmtest::quizmillBinary() + "\0exam.txt\0--password\0     \0--terminal\0--password\0"s +
                           std::string(11, ' ') + "\0"s);
}

}  // namespace
