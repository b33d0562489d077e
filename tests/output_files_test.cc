// The files the commands write, where other accounts share the folder: an
// output never destroys what stands at its name (the command's own input, a
// device, a FIFO, a socket), and never takes its mode from another user's
// file or through a link. The real binary, run as root and as a second
// account; without root the second account's cases skip.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::kOtherUser;
using qmtest::quizmillCommand;
using qmtest::RunOptions;
using qmtest::runCommand;
using qmtest::TempDir;
using qmtest::unprivilegedCommand;

const std::string kOutputsExam = "[Q]Pick?\n[1]yes\n[0]no\n";

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

struct stat statOf(const std::string& path, bool followLinks = false) {
  struct stat st {};
  EXPECT_EQ(followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A folder every account may write in, as a room's shared folder is.
std::string sharedRoom(const TempDir& dir, const char* name = "room", mode_t mode = 01777) {
  ::chmod(dir.path().c_str(), 0755);
  const std::string room = dir.file(name);
  ::mkdir(room.c_str(), 0777);
  ::chmod(room.c_str(), mode);
  return room;
}

qmtest::RunResult runAs(bool otherUser, const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> argv = quizmillCommand(args);
  if (otherUser) argv = unprivilegedCommand(argv);
  RunOptions options;
  options.workingDirectory = folder;
  options.environment["HOME"] = folder;
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  return runCommand(argv, options);
}

// A socket at `path`, as a program that listens there leaves it.
void makeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);
}

// Every command that writes a file, with what stands at its output's name:
// the command's own input (by the same name, or through a link), a device, a
// FIFO or a socket. Each is refused with one line that names it, exit
// status 1, and everything is left as it stood.
TEST(OutputFiles, WhatStandsAtAnOutputsNameIsNeverDestroyed) {
  const bool otherUserRuns = ::geteuid() == 0 && !unprivilegedCommand(quizmillCommand({})).empty();
  const struct {
    const char* command;
    std::vector<std::string> args;
    const char* input;
    const char* output;
    const char* failure;  // how the command's refusal begins
  } commands[] = {
      {"CSV export", {"exam.txt", "--exportToCSV", "rows.csv", "--terminal"}, "exam.txt", "rows.csv",
       "The CSV data can't be saved on the \"rows.csv\" file: it "},
      {"encipher", {"--encryptFile", "exam.txt"}, "exam.txt", "exam.txt.qm",
       "Encryption failed: The file exam.txt.qm "},
      {"force", {"--forceArguments", "exam.txt", "--examMode"}, "exam.txt", "exam.txt.qm",
       "Operation failed: The file exam.txt.qm "},
      {"independent copy", {"--makePasswordIndependent", "given.qm"}, "given.qm", "given.qm.ind.qm",
       "Operation failed: The file given.qm.ind.qm "},
      {"decipher", {"--decryptFile", "given.qm"}, "given.qm", "given.qm.txt",
       "Decryption failed: The file given.qm.txt "},
  };
  enum class Stands { kInputItself, kLinkToInput, kDevice, kFifo, kSocket };
  const struct {
    const char* name;
    Stands stands;
    const char* reason;
  } arrangements[] = {
      {"the input's own name", Stands::kInputItself, "is the input file \"exam.txt\" itself"},
      {"a link to the input", Stands::kLinkToInput, "is the input file \""},
      {"a device", Stands::kDevice, "is a device, not a regular file"},
      {"a FIFO", Stands::kFifo, "is a FIFO, not a regular file"},
      {"a socket", Stands::kSocket, "is a socket, not a regular file"},
  };
  for (const bool otherUser : {false, true}) {
    if (otherUser && !otherUserRuns) continue;
    for (const auto& command : commands) {
      for (const auto& arrangement : arrangements) {
        if (arrangement.stands == Stands::kInputItself && std::string(command.command) != "CSV export") continue;
        if (arrangement.stands == Stands::kDevice && ::geteuid() != 0) continue;  // only root makes devices
        SCOPED_TRACE(std::string(command.command) + ", at the output " + arrangement.name +
                     (otherUser ? ", run by another account" : ""));
        TempDir dir;
        const std::string room = sharedRoom(dir);
        ::chmod(dir.write("room/exam.txt", kOutputsExam).c_str(), 0644);
        ASSERT_EQ(runAs(false, {"--encryptFile", "exam.txt", "--password", "secret"}, room).exitStatus, 0);
        ASSERT_EQ(::rename((room + "/exam.txt.qm").c_str(), (room + "/given.qm").c_str()), 0);
        ::chmod((room + "/given.qm").c_str(), 0644);
        const std::string input = room + "/" + command.input;
        std::string output = room + "/" + command.output;
        std::vector<std::string> args = command.args;
        args.insert(args.end(), {"--password", "secret"});
        switch (arrangement.stands) {
          case Stands::kInputItself:
            args[2] = "exam.txt";
            output = input;
            break;
          case Stands::kLinkToInput:
            ASSERT_EQ(::symlink(command.input, output.c_str()), 0);
            break;
          case Stands::kDevice:
            ASSERT_EQ(::mknod(output.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);
            break;
          case Stands::kFifo:
            ASSERT_EQ(::mkfifo(output.c_str(), 0666), 0);
            break;
          case Stands::kSocket:
            makeSocket(output);
            break;
        }
        const std::string inputBefore = qm::readFileToString(input);
        const struct stat before = statOf(output);

        const auto result = runAs(otherUser, args, room);
        EXPECT_EQ(result.exitStatus, 1) << result.out;
        const std::string failure = arrangement.stands == Stands::kInputItself
                                        ? "The CSV data can't be saved on the \"exam.txt\" file: it "
                                        : command.failure;
        EXPECT_NE(result.err.find(failure + arrangement.reason), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(qm::readFileToString(input), inputBefore);
        const struct stat after = statOf(output);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(qmtest::namesIn(room).size(), arrangement.stands == Stands::kInputItself ? 2u : 3u)
            << ::testing::PrintToString(qmtest::namesIn(room));  // no temporary file left
      }
    }
  }
}

// A student plants links and files of her own (mode 0666) at the names the
// teacher's commands write in a folder both may write in. What the teacher
// (root here) writes there is the teacher's, with the teacher's usual mode:
// the student can no longer write into it. A report the teacher deciphers
// stays for the teacher's eyes, as the report was.
TEST(OutputFiles, AReplacedFileNeverTakesItsModeThroughALinkOrFromAnotherUser) {
  if (::geteuid() != 0 || unprivilegedCommand(quizmillCommand({})).empty())
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  TempDir dir;
  const std::string room = sharedRoom(dir, "handout", 0777);  // group-writable, no sticky bit
  ::chmod(dir.write("handout/net.txt", kOutputsExam).c_str(), 0644);
  ASSERT_EQ(runAs(false, {"--encryptFile", "net.txt", "--password", "secret"}, room).exitStatus, 0);
  const mode_t usual = 0666 & ~currentUmask();

  // The student's own wide file, and a link to it at each output name.
  const std::string wide = room + "/wide";
  ASSERT_EQ(runCommand(unprivilegedCommand({"/bin/sh", "-c", "umask 0; printf mine > " + wide})).exitStatus, 0);
  const std::string plantedLink = "ln -s " + wide + " " + room + "/net.txt.qm.ind.qm";
  const std::string plantedFile = "umask 0; printf mine > " + room + "/rows.csv";
  ASSERT_EQ(runCommand(unprivilegedCommand({"/bin/sh", "-c", plantedLink + " && " + plantedFile})).exitStatus, 0);

  ASSERT_EQ(runAs(false, {"--makePasswordIndependent", "net.txt.qm", "--password", "secret"}, room).exitStatus, 0);
  ASSERT_EQ(runAs(false, {"net.txt", "--exportToCSV", "rows.csv", "--terminal"}, room).exitStatus, 0);
  for (const char* name : {"net.txt.qm.ind.qm", "rows.csv"}) {
    const struct stat st = statOf(room + "/" + name);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    EXPECT_EQ(st.st_uid, 0u) << name;
    EXPECT_EQ(st.st_mode & 07777, usual) << name;
    EXPECT_NE(runCommand(unprivilegedCommand({"/bin/sh", "-c", "printf x >> " + room + "/" + name})).exitStatus, 0)
        << name;
  }
  EXPECT_EQ(qm::readFileToString(wide), "mine");  // never written through
  EXPECT_EQ(statOf(wide).st_mode & 07777, 0666u);

  // The student's run leaves her report; root deciphers it, also where she
  // linked the deciphered name to her wide file.
  const auto run = runAs(true, {"net.txt.qm", "--terminal", "--writeReport", "--password", "secret"}, room);
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  std::string report;
  for (const std::string& name : qmtest::namesIn(room))
    if (name.ends_with(".report.qm") && name.find(".temp.") == std::string::npos) report = name;
  ASSERT_FALSE(report.empty()) << ::testing::PrintToString(qmtest::namesIn(room));
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "the deciphered name linked to the student's file" : "a deciphered report");
    std::filesystem::remove(room + "/" + report + ".txt");
    if (linked) {
      ASSERT_EQ(runCommand(unprivilegedCommand({"/bin/ln", "-s", wide, room + "/" + report + ".txt"})).exitStatus, 0);
    }
    const auto deciphered = runAs(false, {"--decryptFile", report, "--password", "secret"}, room);
    ASSERT_EQ(deciphered.exitStatus, 0) << deciphered.out;
    const struct stat st = statOf(room + "/" + report + ".txt");
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(qm::readFileToString(room + "/" + report + ".txt").find("Input File: net.txt.qm"), std::string::npos);
  }
  EXPECT_EQ(qm::readFileToString(wide), "mine");
}

}  // namespace
