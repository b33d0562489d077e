// Files that travel between schools: two schools with installation settings
// of their own, and a school that changes one value mid-term, exchange
// exams, password-independent copies and reports, through copies that cut,
// change, join or convert them. Every case runs the real program in the
// folder the files lie in, under the settings file of the school where it
// runs, with standard input closed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::RunOptions;
using qmtest::RunResult;
using qmtest::TempDir;

const std::string kTravellingExam = "[Q]Write the command that shows the current folder.\n[W]pwd\n";

std::string settingsText(const std::string& password, const std::string& salt, char marker) {
  return "defaultPassword=" + password + "\npasswordSalt=" + salt + "\nindependentMarker=" + std::string(64, marker) +
         "\n";
}

// The reports of a run in `folder`, newest last.
std::vector<std::string> reportsIn(const std::string& folder) {
  std::vector<std::string> reports;
  for (const std::string& name : qmtest::namesIn(folder))
    if (name.ends_with(".report")) reports.push_back(name);
  return reports;
}

class TwoSchools : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string salt = "schoolA-salt-0123456789abcdefghijklmnop", password = "schoolA-default-0123456789abcdefghi";
    schoolA = dir.write("A.conf", settingsText(password, salt, 'a'));
    schoolB = dir.write("B.conf", settingsText("schoolB-default-0123456789abcdefghi", "schoolB-salt-0123", 'b'));
    // School A after changing one of its values.
    newPassword = dir.write("A-new-password.conf", settingsText("another-default-password-of-school-A", salt, 'a'));
    newMarker = dir.write("A-new-marker.conf", settingsText(password, salt, 'c'));
    newSalt = dir.write("A-new-salt.conf", settingsText(password, "another-salt-of-school-A", 'a'));

    dir.write("w.txt", kTravellingExam);
    ASSERT_EQ(at(schoolA, {"--encryptFile", "w.txt", "--password", "secret"}).exitStatus, 0);
    const RunResult copy = at(schoolA, {"--makePasswordIndependent", "w.txt.qm", "--password", "secret"});
    ASSERT_EQ(copy.exitStatus, 0) << copy.out << copy.err;
    const RunResult hash = at(schoolA, {"--encryptFile", "w.txt", "--password", "secret"});
    startHashA = std::regex_replace(hash.out, std::regex("[^]*exams: ([0-9a-f]{32})\n[^]*"), "$1");
    ASSERT_EQ(startHashA.size(), 32u) << hash.out;
  }

  RunResult at(const std::string& settings, const std::vector<std::string>& args) const {
    RunOptions options = qmtest::StudentAtTerminal::optionsFor(dir);
    options.environment["QUIZMILL_SETTINGS"] = settings;
    return qmtest::runQuizmill(args, options);
  }

  // The line that says a file does not open, for a password given or not.
  std::string wrongOrOther(const std::string& name, const std::string& settings, bool passwordGiven = true) const {
    return "The file provided (" + name + ") doesn't open: " +
           (passwordGiven ? "the password is wrong" : "it needs its password (--password)") +
           ", or the file was made with other installation settings than " + settings + "...\n";
  }
  std::string otherSettings(const std::string& name, const std::string& settings) const {
    return "The file provided (" + name + ") was made password-independent under other installation settings than " +
           settings + "...\n";
  }

  // A report pair of an exam run at `settings` with `args` after the exam's name.
  std::string runExam(const std::string& settings, const std::string& exam, const std::vector<std::string>& args) {
    const std::vector<std::string> before = reportsIn(dir.path());
    std::vector<std::string> command = {exam, "--terminal", "--examMode"};
    command.insert(command.end(), args.begin(), args.end());
    lastRun = at(settings, command);
    EXPECT_EQ(lastRun.exitStatus, 0) << lastRun.out << lastRun.err;
    for (const std::string& report : reportsIn(dir.path()))
      if (std::find(before.begin(), before.end(), report) == before.end()) return report;
    ADD_FAILURE() << "no report\n" << lastRun.out;
    return {};
  }

  TempDir dir;
  std::string schoolA, schoolB, newPassword, newMarker, newSalt, startHashA;
  RunResult lastRun;
};

// What every reader of a file says of another school's files, and of files
// that a copy cut, changed, joined or converted: each cause named, on
// standard error; commands end with status 1 and write nothing; a run starts
// nothing (no "Ready!", no report) and ends with status 0, as every run that
// stops before its questions does.
TEST_F(TwoSchools, EveryCauseIsNamedByEveryReader) {
  const std::string exam = "w.txt.qm", copy = "w.txt.qm.ind.qm";
  const std::string whole = qm::readFileToString(dir.file(exam));
  // Files of school A, and as copies brought them.
  const std::string report = runExam(schoolA, exam, {"--password", "secret"});
  ASSERT_FALSE(report.empty());
  const std::string twin = qm::readFileToString(dir.file(report + ".qm"));
  dir.write("changed.qm", whole.substr(0, 40) + static_cast<char>(whole[40] ^ 0x55) + whole.substr(41));
  dir.write("changed-report.qm", twin.substr(0, 100) + static_cast<char>(twin[100] ^ 0x01) + twin.substr(101));
  dir.write("joined.qm", twin + whole);
  dir.write("cut.qm", whole.substr(0, whole.size() - 16));
  dir.write("ragged.qm", whole.substr(0, whole.size() - 5));
  // The report's twin, long enough to hold line feeds to convert.
  std::string crlf = twin;
  for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  ASSERT_NE(crlf, twin) << "no line feed in the ciphertext to convert";
  dir.write("crlf.qm", crlf);
  dir.write("marks.csv", "\"Capital?\";\"Paris\";1\n");
  dir.write("notes.txt", "Bring the projector.\n");
  dir.write("download.qm", "");

  const std::string& A = schoolA;
  const auto file = [](const std::string& name) { return "The file provided (" + name + ") "; };
  const struct {
    const char* name;
    std::string settings;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      // 1. Another school's password-independent copy, whatever the password.
      {"copy at B with A's start hash", schoolB, {copy, "--terminal", "--examMode", "--password", startHashA}, 0,
       otherSettings(copy, schoolB)},
      {"copy at B without a password", schoolB, {copy, "--terminal"}, 0, otherSettings(copy, schoolB)},
      {"copy after A changed its default password", newPassword, {copy, "--terminal"}, 0,
       otherSettings(copy, newPassword)},
      {"copy after A changed its marker", newMarker, {copy, "--terminal"}, 0, otherSettings(copy, newMarker)},
      {"copy after A changed its salt", newSalt, {copy, "--terminal"}, 0, otherSettings(copy, newSalt)},
      {"export of it", newPassword, {copy, "--password", "secret", "--exportToCSV", "q.csv"}, 1,
       otherSettings(copy, newPassword)},
      {"a new copy of it", newMarker, {"--makePasswordIndependent", copy, "--password", "secret"}, 1,
       otherSettings(copy, newMarker)},
      {"deciphered at B", schoolB, {"--decryptFile", copy, "--password", "secret"}, 1, otherSettings(copy, schoolB)},
      // 2. Damaged and joined files.
      {"a changed byte, run", A, {"changed.qm", "--terminal", "--password", "secret"}, 0,
       file("changed.qm") + "is damaged at byte 32 (copy it again)...\n"},
      {"a changed byte, deciphered", A, {"--decryptFile", "changed.qm", "--password", "secret"}, 1,
       file("changed.qm") + "is damaged at byte 32 (copy it again)...\n"},
      {"a changed byte in a report's twin", A, {"--decryptFile", "changed-report.qm", "--password", "secret"}, 1,
       file("changed-report.qm") + "is damaged at byte 96 (copy it again)...\n"},
      {"a report and an exam joined", A, {"--decryptFile", "joined.qm", "--password", "secret"}, 1,
       file("joined.qm") + "is damaged at byte *"},
      {"a changed byte, exported", A, {"changed.qm", "--password", "secret", "--exportToCSV", "q.csv"}, 1,
       file("changed.qm") + "is damaged at byte 32 (copy it again)...\n"},
      {"a changed byte, a new copy", A, {"--makePasswordIndependent", "changed.qm", "--password", "secret"}, 1,
       file("changed.qm") + "is damaged at byte 32 (copy it again)...\n"},
      // 3. Each cause by its name.
      {"A's exam at B with its password", schoolB, {exam, "--terminal", "--password", "secret"}, 0,
       wrongOrOther(exam, schoolB)},
      {"A's report at B", schoolB, {"--decryptFile", report + ".qm", "--password", "secret"}, 1,
       wrongOrOther(report + ".qm", schoolB)},
      {"A's exam after a salt change", newSalt, {"--decryptFile", exam, "--password", "secret"}, 1,
       wrongOrOther(exam, newSalt)},
      {"A's exam without its password", A, {exam, "--terminal"}, 0, wrongOrOther(exam, A, false)},
      {"cut at a block's end", A, {"--decryptFile", "cut.qm", "--password", "secret"}, 1,
       file("cut.qm") + "is cut short: its end is missing (copy it again)...\n"},
      {"cut at a block's end, run", A, {"cut.qm", "--terminal", "--password", "secret"}, 0,
       file("cut.qm") + "is cut short: its end is missing (copy it again)...\n"},
      {"not whole blocks", A, {"--decryptFile", "ragged.qm", "--password", "secret"}, 1,
       file("ragged.qm") +
           "is cut short or was changed on the way: an encrypted file is made of whole blocks of 16 bytes (copy it "
           "again)...\n"},
      {"line ends converted", A, {"--decryptFile", "crlf.qm", "--password", "secret"}, 1,
       file("crlf.qm") + "had its line ends changed on the way (LF into CR LF), as a copy in text mode does: copy it "
                         "again as a binary file...\n"},
      {"a CSV file", A, {"--decryptFile", "marks.csv"}, 1, file("marks.csv") + "isn't an encrypted file...\n"},
      {"notes", A, {"--decryptFile", "notes.txt"}, 1, file("notes.txt") + "isn't an encrypted file...\n"},
      {"an empty download", A, {"--decryptFile", "download.qm"}, 1, file("download.qm") + "isn't an encrypted file...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = qmtest::namesIn(dir.path());
    const RunResult result = at(c.settings, c.args);
    EXPECT_EQ(result.exitStatus, c.status) << result.err;
    // The line stands whole among the command's others ("QM: Reading
    // file...", "Decrypting the file..."), all on standard error.
    const size_t line = result.err.find(c.err.substr(0, c.err.size() - (c.err.ends_with("*") ? 1 : 0)));
    ASSERT_NE(line, std::string::npos) << result.err;
    EXPECT_TRUE(line == 0 || result.err[line - 1] == '\n') << result.err;
    if (c.err.ends_with("*")) {  // where a join shows depends on which part the key opens
      EXPECT_NE(result.err.find(" (copy it again)...\n", line), std::string::npos) << result.err;
    }
    if (c.status != 0) {
      EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(result.out.find("Ready!"), std::string::npos) << result.out;
    EXPECT_EQ(qmtest::namesIn(dir.path()), before) << "nothing is written";
  }
  // A plain report is named as not enciphered, as ever.
  const RunResult plain = at(A, {"--decryptFile", report});
  EXPECT_EQ(plain.exitStatus, 1);
  EXPECT_EQ(plain.err, "Decrypting the file using the default password...\n"
                       "This file isn't encrypted, it is already a decrypted file!\n");
  EXPECT_EQ(plain.out, "");
}

// Where the settings agree on the salt, the teacher who holds the password
// deciphers her password-independent copy: its text, without the trailer
// that other settings made, byte for byte.
TEST_F(TwoSchools, ACopyMadeUnderOtherSettingsDeciphersWithItsPasswordWhereTheSaltIsTheSame) {
  for (const std::string& settings : {newPassword, newMarker, schoolA}) {
    SCOPED_TRACE(settings);
    std::remove(dir.file("w.txt.qm.ind.qm.txt").c_str());
    const RunResult result = at(settings, {"--decryptFile", "w.txt.qm.ind.qm", "--password", "secret"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(qm::readFileToString(dir.file("w.txt.qm.ind.qm.txt")), kTravellingExam);
  }
}

// The opening lines and the report name the settings by a fingerprint: the
// same for the same values, another for any change, none of the values in it.
TEST_F(TwoSchools, RunsNameTheirSettingsByAFingerprint) {
  dir.write("plain.txt", kTravellingExam);
  std::map<std::string, std::string> fingerprints;
  for (const std::string& settings : {schoolA, schoolB, newPassword, newMarker, newSalt}) {
    SCOPED_TRACE(settings);
    const std::string report = runExam(settings, "plain.txt", {});
    std::smatch line;
    ASSERT_TRUE(std::regex_search(lastRun.out, line, std::regex("\\(Installation Settings: ([0-9a-f]{8})\\)\n")))
        << lastRun.out;
    EXPECT_NE(qm::readFileToString(dir.file(report)).find(line[0].str()), std::string::npos);
    fingerprints[settings] = line[1];
    const std::string values = qm::readFileToString(settings);
    for (const std::string& value : {values.substr(16, 8), values.substr(values.find("Salt=") + 5, 8)})
      EXPECT_EQ(lastRun.out.find(value), std::string::npos) << value;
  }
  std::set<std::string> distinct;
  for (const auto& [settings, fingerprint] : fingerprints) distinct.insert(fingerprint);
  EXPECT_EQ(distinct.size(), fingerprints.size());
  // The same values in another file, another layout: the same fingerprint.
  const std::string again = dir.write("A-again.conf", "# A again\r\n" + qm::readFileToString(schoolA));
  runExam(again, "plain.txt", {});
  EXPECT_NE(lastRun.out.find("(Installation Settings: " + fingerprints[schoolA] + ")\n"), std::string::npos);
}

// A run started with the start hash cannot tell whose settings made the
// report password in the exam's block, and says so before the exam: at the
// school that made the exam its twin opens with the password, at another
// school with none, while the plain report is kept.
TEST_F(TwoSchools, ARunStartedWithTheStartHashSaysWhereItsReportOpens) {
  const std::string line =
      "This exam was started with its start hash: its encrypted report opens with the exam's password only where "
      "the installation settings are those the exam was encrypted under...\n";
  const struct {
    std::string settings;
    std::vector<std::string> args;
    bool warned, twinOpensAtA;
  } cases[] = {
      {schoolA, {"--password", "secret"}, false, true},
      {schoolA, {"--password", startHashA}, true, true},
      {schoolB, {"--password", startHashA}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings + " " + c.args.back());
    const std::string report = runExam(c.settings, "w.txt.qm", c.args);
    ASSERT_FALSE(report.empty());
    const size_t ready = lastRun.out.find("\nReady!\n");
    ASSERT_NE(ready, std::string::npos) << lastRun.out;
    EXPECT_EQ(lastRun.out.find(line) < ready, c.warned) << lastRun.out;
    EXPECT_TRUE(qm::fileExists(dir.file(report)));  // the plain report is kept
    const RunResult twin = at(schoolA, {"--decryptFile", report + ".qm", "--password", "secret"});
    EXPECT_EQ(twin.exitStatus, c.twinOpensAtA ? 0 : 1) << twin.err;
    if (c.twinOpensAtA) {
      EXPECT_EQ(qm::readFileToString(dir.file(report + ".qm.txt")), qm::readFileToString(dir.file(report)));
    }
  }
}

// The other way round: a plain file that is not UTF-8 is named as such, never
// as enciphered already, whatever its length; an enciphered one is.
TEST_F(TwoSchools, APlainFileIsNeverTakenForAnEncipheredOne) {
  const struct {
    const char* name;
    std::string bytes;
    std::string err;
  } cases[] = {
      {"latin1-16.txt", "[Q]Ol\xE1 \x01 mundo!!",  // 16 bytes: whole blocks
       "Line 1 of the file provided (latin1-16.txt) isn't UTF-8 text: the file must be saved as UTF-8...\n"},
      {"control.txt", "[Q]Which key?\n[1]\x1B\n",
       "Line 2 of the file provided (control.txt) holds a control character (0x1B), which no text holds: remove it "
       "and try again...\n"},
      {"w.txt.qm", "", "Encryption failed: The file w.txt.qm is already encrypted, nothing was written...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) dir.write(c.name, c.bytes);
    const RunResult result = at(schoolA, {"--encryptFile", c.name});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(qm::fileExists(dir.file(std::string(c.name) + ".qm")) && std::string(c.name) != "w.txt.qm");
  }
}

// The settings file itself: refused, with one line, when another user owns
// it or may write it, when it is far larger than any settings file, when it
// is UTF-16; its lines named by number, their control characters and those
// of its name written out.
TEST_F(TwoSchools, ASettingsFileThatCannotBeTrustedOrReadStopsWithOneLine) {
  dir.write("plain.txt", kTravellingExam);
  const std::string writable = dir.write("writable.conf", qm::readFileToString(schoolA));
  ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
  const std::string groupWritable = dir.write("group.conf", qm::readFileToString(schoolA));
  ASSERT_EQ(::chmod(groupWritable.c_str(), 0664), 0);
  ASSERT_EQ(::chown(groupWritable.c_str(), ::geteuid(), 65534), 0);
  const std::string othersOwn = dir.write("nobody.conf", qm::readFileToString(schoolA));
  ASSERT_EQ(::chown(othersOwn.c_str(), 65534, 65534), 0);
  const std::string huge = dir.write("huge.conf", "");
  ASSERT_EQ(::truncate(huge.c_str(), off_t{3} << 30), 0);  // sparse: no disk
  std::string utf16 = "\xFF\xFE";
  for (char c : qm::readFileToString(schoolA)) utf16 += std::string{c, '\0'};
  const std::string wide = dir.write("utf16.conf", utf16);
  const std::string controls = dir.write("controls.conf", "# ok\ndefaultPassword=x\n\x1B[2Jkey=1\n");
  const std::string noEquals = dir.write("noequals.conf", "defaultPassword=x\n\nno equals sign\n");
  const std::string escapedName = dir.write("a\x1B[2J.conf", qm::readFileToString(schoolA));
  ASSERT_EQ(::chmod(escapedName.c_str(), 0666), 0);
  const std::string named = "Installation settings: \"";
  const struct {
    std::string settings, line;
  } cases[] = {
      {writable, named + writable + "\" is refused, as other users may write it (mode 0666)."},
      {groupWritable, named + groupWritable + "\" is refused, as other users may write it (mode 0664)."},
      {othersOwn, named + othersOwn + "\" is refused, as it belongs to another user (nobody)."},
      {huge, named + huge + "\" is refused, as it is larger than 64 KiB."},
      {wide, named + wide + "\" is not valid (it is UTF-16 text: save it as UTF-8)."},
      {controls, named + controls + "\" is not valid (unknown key \"\\033[2Jkey\" on line 3)."},
      {noEquals, named + noEquals + "\" is not valid (a line without \"=\" on line 3)."},
      {escapedName, named + dir.file("a\\033[2J.conf") + "\" is refused, as other users may write it (mode 0666)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RunResult result = at(c.settings, {"plain.txt", "--exportToCSV", "q.csv"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.line + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(qm::fileExists(dir.file("q.csv")));
  }
}

}  // namespace
