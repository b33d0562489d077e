/*
 * Tests for the report writer: each builds a run (exam keys, a wall clock fixed at kNow under UTC,
 * a scratch folder whose "home" and "tmp" folders HOME and TMPDIR point at, and an empty
 * ReportPlace), calls saveReport, saveEncipheredReport or saveFinalReport, and checks the names
 * taken, the contents of both forms, what is printed and the file modes. The ReportPlace carries
 * over between calls of one test, so the order of calls matters: a move recorded by one write
 * steers every later one. TearDown puts HOME and TMPDIR back as they were before the fixture was
 * built.
 */
#include "security/report_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/report_files.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "util/clock.h"
#include "util/files.h"

namespace qm {
namespace {

// The report text; tests compare files byte for byte and append words to it to tell one report
// from another.
const std::string kReport = "Loading...\n[Q][0][0][E]Ready!\n\nQuestion 1 right\nFinito\n";
// The "%Y%m%d-%H%M%S" stamp a new report's name gets when the wall clock reads kNow under TZ=UTC;
// expected names are built from it.
const std::string kStamp = "20231114-221320";
// The time the wall clock reads in these tests, the time of kStamp in UTC.
constexpr std::time_t kNow = 1700000000;

// Keeps "unset" (nullopt) apart from "set to empty", so that TearDown can restore either state
// exactly.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The inverse of environment: nullopt unsets the variable; any value, the empty one included, is
// set, overwriting what was there.
void setEnvironment(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// Names in a folder, sorted.
std::vector<std::string> filesIn(const std::string& folder) {
  // Only the last path component of each entry is kept, so results compare with plain names.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Sorted so that comparisons do not depend on the order directory_iteration happens to give.
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reports a link's own mode rather than its target's; the 07777 mask drops the file-type
// bits so the result compares with 0600. A missing file gives 0, which never matches.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A limit on the size of files written stands in for a full disk: root is held
// to it too.
class FileSizeLimit {
 public:
  // Lowers only the soft RLIMIT_FSIZE, keeping the saved hard limit, so the destructor can raise
  // it back without privilege.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // SIGXFSZ would kill the test process when a write passes the limit; ignored, the write just
    // fails instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored before the old handler, so no write can exceed the limit while the
  // signal has its default action again.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  // The limits in force before the constructor, put back by the destructor.
  rlimit saved_{};
  // The SIGXFSZ handler in force before the constructor, put back by the destructor.
  void (*previousHandler_)(int) = nullptr;
};

// Members are initialised before SetUp runs, so savedHome and savedTemporary hold the process's
// real values, not the ones SetUp sets.
class ReportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    // New report names come from local time; fixing TZ to UTC makes kNow always produce kStamp
    // whatever the host's zone.
    timeZone.set("TZ", "UTC");
    // tzset makes the C time functions read the TZ just set.
    tzset();
    clocks.wallSeconds = [] { return kNow; };
    // The twin is enciphered under reportPassword; deriving it from the default password lets
    // decipheredReport open it with currentPassword.
    keys.reportPassword = reportPasswordFor(keys, keys.defaultPassword);
    // Reports that move never reach the real home or temporary folder.
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(temporary);
    // Any report that moves lands in the scratch folders, never in the tester's own home or /tmp.
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
  }
  void TearDown() override {
    setEnvironment("HOME", savedHome);
    setEnvironment("TMPDIR", savedTemporary);
  }

  // Deciphers a twin with the exam's current password, as a teacher would.
  std::string decipheredReport(const std::string& path) {
    return qmtest::decipheredReport(path, keys.currentPassword);
  }

  ExamInUse keys = qmtest::fixtureKeys();
  qmtest::ScopedEnvironment timeZone;
  Clocks clocks = systemClocks();
  // dir comes before home, temporary and gone, which are built from it.
  qmtest::TempDir dir;
  const std::string home = dir.file("home");
  const std::string temporary = dir.file("tmp");
  // No folder is made there, so nobody, root included, writes into it.
  const std::string gone = dir.file("gone");
  const std::optional<std::string> savedHome = environment("HOME");
  const std::optional<std::string> savedTemporary = environment("TMPDIR");
  // Where the reports of the run go.
  ReportPlace place;
};

TEST_F(ReportFilesTest, FinalReportIsNamedFromTheFileAndTheTime) {
  keys.currentFile = dir.file("sub/exam.txt");  // the reports go beside the exam
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  std::string path;
  // An empty path asks for a new report, named after the exam file and kStamp.
  ASSERT_TRUE(saveReport(keys, place, path, kReport, true, clocks));
  EXPECT_EQ(path, dir.file("sub/exam.txt.20231114-221320.report"));
  EXPECT_EQ(readFileToString(path), kReport);

  // The twin opens with the exam's password, through its report password.
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
  // The report was written beside the exam, so the place never moved.
  EXPECT_TRUE(place.folder.empty());
}

TEST_F(ReportFilesTest, PlainCopyOnlyWhenAskedOrUnderTheDefaultPassword) {
  const struct {
    std::string password;
    bool plain, plainWritten;
  } cases[] = {
      {keys.defaultPassword, false, true},
      {"", false, true},
      {"teacher", false, false},
      {"teacher", true, true},
  };
  // Each case writes under its own name, so files left by earlier cases do not push later ones
  // onto "-2" names.
  int n = 0;
  for (const auto& c : cases) {
    keys.currentPassword = c.password;
    std::string path = dir.file("temp" + std::to_string(n++) + ".report");
    ASSERT_TRUE(saveReport(keys, place, path, kReport, c.plain, clocks)) << c.password;
    EXPECT_EQ(fileExists(path), c.plainWritten) << c.password << c.plain;
    EXPECT_TRUE(fileExists(path + ".qm"));
  }
}

TEST_F(ReportFilesTest, RewritesReplaceTheWholeFile) {
  std::string path = dir.file("exam.temp.report");
  // The first report is twice as long, so a rewrite that kept any of the old bytes would show in
  // the next check.
  ASSERT_TRUE(saveReport(keys, place, path, kReport + kReport, false, clocks));
  ASSERT_TRUE(saveReport(keys, place, path, kReport, false, clocks));
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
}

TEST_F(ReportFilesTest, AFailedWriteIsReportedAndKeepsThePreviousCopy) {
  // With both fallbacks unwritable the failing write cannot move, so the previous files stay the
  // current ones.
  setenv("HOME", gone.c_str(), 1);  // and nowhere else to go
  setenv("TMPDIR", gone.c_str(), 1);
  std::string path = dir.file("exam.report");
  ASSERT_TRUE(saveReport(keys, place, path, kReport, true, clocks));
  const std::string previous = readFileToString(path + ".qm");
  {
    // A full disk: both writes fail, whoever runs the test.
    FileSizeLimit full(16);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveReport(keys, place, path, kReport + "[Q]Other text", true, clocks));
    // Without a failure argument, a failed rewrite prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
  EXPECT_EQ(path, dir.file("exam.report"));
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_EQ(readFileToString(path + ".qm"), previous);
  // The four entries are the two report files plus the home and tmp folders; a staged temporary
  // file left behind would make a fifth.
  EXPECT_EQ(filesIn(dir.path()).size(), 4u) << "no temporary file left";  // and the two folders

  std::string missing = dir.file("no/such/folder/r.report");
  // No folder on this path exists and both fallbacks are unwritable, so no place takes it.
  EXPECT_FALSE(saveReport(keys, place, missing, kReport, true, clocks));
}

TEST_F(ReportFilesTest, NotSavedMessageNamesEveryPlaceAndWhy) {
  // An error of 0 gives no "(<why>)" part.
  EXPECT_EQ(reportNotSavedMessage({{"r.report", 0}}),
            "The report couldn't be saved as \"r.report\" or \"r.report.qm\"...\n");
  EXPECT_EQ(reportNotSavedMessage({{"r.report", ENOSPC}, {"/home/ana/r.report", EACCES}, {"/tmp/r.report", EROFS}}),
            "The report couldn't be saved as \"r.report\" or \"r.report.qm\" (No space left on device), nor as "
            "\"/home/ana/r.report\" or \"/home/ana/r.report.qm\" (Permission denied), nor as \"/tmp/r.report\" or "
            "\"/tmp/r.report.qm\" (Read-only file system)...\n");
}

TEST_F(ReportFilesTest, FallbackFoldersAreHomeThenTheTemporaryFolder) {
  const struct {
    std::optional<std::string> home, temporary;
    std::vector<std::string> folders;
  } cases[] = {
      {"/home/ana", "/var/tmp", {"/home/ana", "/var/tmp"}},
      {"/home/ana", std::nullopt, {"/home/ana", "/tmp"}},
      {"/home/ana", "", {"/home/ana", "/tmp"}},
      {std::nullopt, "/var/tmp", {"/var/tmp"}},
      {"", std::nullopt, {"/tmp"}},
  };
  // Cases run one after another in one process, so each sets both variables, unsetting those it
  // does not use.
  for (const auto& c : cases) {
    setEnvironment("HOME", c.home);
    setEnvironment("TMPDIR", c.temporary);
    EXPECT_EQ(reportFallbackFolders(), c.folders) << c.home.value_or("(unset)") << " " << c.temporary.value_or("(unset)");
  }
}

// Each case: where the reports can be written, and where they land.
TEST_F(ReportFilesTest, AReportThatCannotBeWrittenBesideTheExamMovesOnce) {
  // Each case resets global state, keys and place: a folder recorded by the previous case would
  // otherwise steer this one's writes.
  for (const auto& c : qmtest::kReportFallbacks) {
    SCOPED_TRACE(c.name);
    initGlobalState();
    keys = qmtest::fixtureKeys();
    place = ReportPlace{};
    keys.reportPassword = reportPasswordFor(keys, keys.defaultPassword);
    setenv("HOME", c.homeWritable ? home.c_str() : gone.c_str(), 1);
    setenv("TMPDIR", c.temporaryWritable ? temporary.c_str() : gone.c_str(), 1);
    keys.currentFile = gone + "/exam.txt";
    const std::string besideTemp = gone + "/exam.txt.temp.report";
    // An empty folder name marks the case where no folder can be written; folder then stays empty.
    const std::string folder = *c.folder ? dir.file(c.folder) : "";

    // The first temporary report says where the reports go from now on.
    std::string path = besideTemp;
    testing::internal::CaptureStdout();
    // True exactly when some fallback took the report.
    EXPECT_EQ(saveReport(keys, place, path, kReport, false, clocks), !folder.empty());
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(place.folder, folder);
    if (folder.empty()) {
      // Nothing was written anywhere, so no move is announced and path still names the report
      // beside the exam.
      EXPECT_EQ(said, "");
      EXPECT_EQ(path, besideTemp);
    } else {
      EXPECT_EQ(said, "The report couldn't be saved as \"" + besideTemp +
                          "\" (No such file or directory), so the reports now go to the \"" + folder + "\" folder...\n");
      EXPECT_EQ(path, folder + "/exam.txt.temp.report");
      EXPECT_EQ(readFileToString(path), kReport);
      EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
    }

    // Later reports go straight there, even once the exam's folder is back,
    // and say nothing more until the last line.
    std::filesystem::create_directory(gone);
    path = besideTemp;
    testing::internal::CaptureStdout();
    saveReport(keys, place, path, kReport + "more", false, clocks);
    EXPECT_TRUE(saveFinalReport(keys, place, kReport, nullptr, kNow));
    // With no fallback, nothing moved, so the final report lands beside the exam, whose folder now
    // exists.
    const std::string finalPath = (folder.empty() ? gone : folder) + "/exam.txt." + kStamp + ".report";
    // Only the final line is printed; the move was announced once and is not repeated.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Report saved as \"" + finalPath + "\" and the encrypted as \"" + finalPath + ".qm\"...\n\n");
    EXPECT_TRUE(place.finalReportSaved);
    EXPECT_EQ(readFileToString(finalPath), kReport);
    if (!folder.empty()) {
      EXPECT_EQ(readFileToString(folder + "/exam.txt.temp.report"), kReport + "more");
      EXPECT_FALSE(fileExists(besideTemp));
      // A moved run leaves no report beside the exam, not even the final one.
      EXPECT_FALSE(fileExists(gone + "/exam.txt." + kStamp + ".report.qm"));
    }
    // Clean slate for the next case: gone removed again, home and tmp emptied and recreated.
    std::filesystem::remove_all(gone);
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(temporary);
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(temporary);
  }
}

TEST_F(ReportFilesTest, MovedReportsMoveOnWhenTheirNewFolderFails) {
  keys.currentFile = gone + "/exam.txt";
  std::string path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveReport(keys, place, path, kReport, false, clocks));
  testing::internal::GetCapturedStdout();
  // HOME is writable, so it is the first fallback that takes the report.
  ASSERT_EQ(place.folder, home);

  // The folder the reports moved to disappears; the next write must move again.
  std::filesystem::remove_all(home);
  path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveReport(keys, place, path, kReport, false, clocks));
  // The message names the failed file in the folder the reports had moved to, not the one beside
  // the exam.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"" + home +
                "/exam.txt.temp.report\" (No such file or directory), so the reports now go to the \"" + temporary +
                "\" folder...\n");
  EXPECT_EQ(path, temporary + "/exam.txt.temp.report");
  EXPECT_EQ(place.folder, temporary);
}

TEST_F(ReportFilesTest, AnEncipheredOnlyReportMovesToo) {
  keys.currentFile = gone + "/exam.txt";
  std::string path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveEncipheredReport(keys, place, path, kReport, clocks));
  // Only the twin is meant to be written, so the message names the ".qm" file alone.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"" + gone +
                "/exam.txt.temp.report.qm\" (No such file or directory), so the reports now go to the \"" + home +
                "\" folder...\n");
  EXPECT_EQ(path, home + "/exam.txt.temp.report");
  // The returned path names the stem; only its ".qm" twin exists.
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
}

TEST_F(ReportFilesTest, FinalReportLineOnlyAfterTheReportWasWritten) {
  keys.currentFile = dir.file("exam.txt");
  const std::string path = dir.file("exam.txt." + kStamp + ".report");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(saveFinalReport(keys, place, kReport, nullptr, kNow));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Report saved as \"" + path + "\" and the encrypted as \"" + path + ".qm\"...\n\n");
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_TRUE(place.finalReportSaved);

  // Nothing can be created there, not even by root, nor in the other folders.
  setenv("HOME", gone.c_str(), 1);
  setenv("TMPDIR", gone.c_str(), 1);
  // Nothing can be created in /proc; HOME and TMPDIR both name gone, and the expected message
  // names it once.
  keys.currentFile = "/proc/exam.txt";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(saveFinalReport(keys, place, kReport, nullptr, kNow));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"/proc/exam.txt.20231114-221320.report\" or "
            "\"/proc/exam.txt.20231114-221320.report.qm\" (No such file or directory), nor as \"" + gone +
                "/exam.txt.20231114-221320.report\" or \"" + gone +
                "/exam.txt.20231114-221320.report.qm\" (No such file or directory)...\n");
  // A failed final write clears the flag set by the earlier success.
  EXPECT_FALSE(place.finalReportSaved);
}

// What another user or run left at a report's names, in advance.
enum class Planted { kFile, kFolder, kDanglingLink, kLinkToTheirs };

TEST_F(ReportFilesTest, AReportNeverReplacesAFileItDidNotWrite) {
  const struct {
    const char* name;
    bool twinOnly;  // a temporary report during an exam
    std::vector<std::pair<std::string, Planted>> planted;  // name endings after the stem
    std::string stem;                                      // what the report gets after "exam.txt.<stamp>"
  } cases[] = {
      {"free", false, {}, ""},
      {"plain name taken", false, {{".report", Planted::kFile}}, "-2"},
      {"twin name taken", false, {{".report.qm", Planted::kLinkToTheirs}}, "-2"},
      {"two stems taken",
       false,
       {{".report", Planted::kFolder}, {"-2.report.qm", Planted::kDanglingLink}},
       "-3"},
      {"twin alone, plain name taken", true, {{".report", Planted::kFile}}, "-2"},
      {"twin alone, twin name taken", true, {{".report.qm", Planted::kDanglingLink}}, "-2"},
  };
  // Every case gets its own folder, so the files planted by one case never affect the names taken
  // in another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.file(c.name);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    keys.currentFile = folder + "/exam.txt";
    const std::string stem = folder + "/exam.txt." + kStamp;
    // The file a planted link may point at; it must still read "their text" afterwards.
    const std::string theirs = dir.write("theirs", "their text");
    for (const auto& [ending, kind] : c.planted) {
      const std::string at = stem + ending;
      // Plants one object per entry; a folder is made with mkdir, links with symlink to either a
      // missing target or theirs.
      const bool made = kind == Planted::kFile     ? writeStringToFile(at, "their text")
                        : kind == Planted::kFolder ? ::mkdir(at.c_str(), 0700) == 0
                        : ::symlink((kind == Planted::kDanglingLink ? dir.file("nothing") : theirs).c_str(),
                                    at.c_str()) == 0;
      ASSERT_TRUE(made) << at;
    }
    const std::vector<std::string> before = filesIn(folder);

    testing::internal::CaptureStdout();
    // Only saveEncipheredReport reads and updates path; saveFinalReport names its report itself,
    // so its name is checked from what it printed.
    std::string path = stem + ".report";
    const bool saved = c.twinOnly ? saveEncipheredReport(keys, place, path, kReport, clocks)
                                  : saveFinalReport(keys, place, kReport, nullptr, kNow);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    // E.g. "two stems taken": the plain name of the bare stem and the twin name of "-2" are both
    // taken, so the report gets "-3".
    const std::string written = stem + c.stem + ".report";
    if (!c.twinOnly) {
      path = written;
      EXPECT_EQ(said, "Report saved as \"" + written + "\" and the encrypted as \"" + written + ".qm\"...\n\n");
      EXPECT_EQ(readFileToString(written), kReport);
    }
    EXPECT_EQ(path, written);
    EXPECT_EQ(decipheredReport(written + ".qm"), kReport);

    // Exactly the report's files are new; what was there is as it was.
    std::vector<std::string> expected = before;
    // The new entries are exactly the report's own files: the plain one only when it is written,
    // and the twin.
    if (!c.twinOnly) expected.push_back(std::filesystem::path(written).filename());
    expected.push_back(std::filesystem::path(written + ".qm").filename());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(folder), expected);
    for (const auto& [ending, kind] : c.planted) {
      if (kind == Planted::kFile) {
        EXPECT_EQ(readFileToString(stem + ending), "their text");
      }
    }
    EXPECT_EQ(readFileToString(theirs), "their text");
    // A dangling link's target never appears, so the write did not follow the link.
    EXPECT_FALSE(fileExists(dir.file("nothing")));
  }
}

TEST_F(ReportFilesTest, ThreeRunsEndingInOneSecondKeepThreePairs) {
  keys.currentFile = dir.file("exam.txt");
  for (const char* text : {"first", "second", "third"}) {
    testing::internal::CaptureStdout();
    // Each final report reads the same clock, so all three ask for the same name.
    ASSERT_TRUE(saveFinalReport(keys, place, kReport + text, nullptr, kNow));
    testing::internal::GetCapturedStdout();
  }
  const std::string stem = dir.file("exam.txt." + kStamp);
  const struct {
    std::string name, text;
  } reports[] = {{stem + ".report", "first"}, {stem + "-2.report", "second"}, {stem + "-3.report", "third"}};
  for (const auto& report : reports) {
    EXPECT_EQ(readFileToString(report.name), kReport + report.text) << report.name;
    EXPECT_EQ(decipheredReport(report.name + ".qm"), kReport + report.text) << report.name;
  }
}

TEST_F(ReportFilesTest, TheTemporaryReportKeepsItsNameAndReplacesOnlyItsOwnFiles) {
  // A name already taken by another file before the run's first write.
  const std::string asked = dir.file("exam.txt.temp.startedAt.20231114_221320.report");
  const std::string stem = dir.file("exam.txt.temp.startedAt.20231114_221320");
  ASSERT_TRUE(writeStringToFile(asked, "their text"));

  // The first write takes a free name, and later ones keep it.
  for (const char* text : {"one", "one two"}) {
    std::string path = asked;
    // The second write replaces the "-2" files the first one wrote instead of taking "-3".
    ASSERT_TRUE(saveReport(keys, place, path, kReport + text, false, clocks));
    EXPECT_EQ(path, stem + "-2.report");
    EXPECT_EQ(readFileToString(stem + "-2.report"), kReport + text);
    EXPECT_EQ(decipheredReport(stem + "-2.report.qm"), kReport + text);
  }

  // Its files gone and another file in their place: that file stays, and the
  // report takes the next free name, where it goes on.
  std::filesystem::remove(stem + "-2.report");
  std::filesystem::remove(stem + "-2.report.qm");
  // A foreign file now sits at the twin's "-2" name, so the whole "-2" stem is no longer free.
  ASSERT_TRUE(writeStringToFile(stem + "-2.report.qm", "their text"));
  for (const char* text : {"one two three", "one two three four"}) {
    std::string path = asked;
    ASSERT_TRUE(saveReport(keys, place, path, kReport + text, false, clocks));
    EXPECT_EQ(path, stem + "-3.report");
    EXPECT_EQ(readFileToString(stem + "-3.report"), kReport + text);
  }
  EXPECT_EQ(readFileToString(asked), "their text");
  EXPECT_EQ(readFileToString(stem + "-2.report.qm"), "their text");
  // The plain "-2" name is free again but is not reused, since the twin's "-2" name is taken.
  EXPECT_FALSE(fileExists(stem + "-2.report"));
}

// A shared exam folder lets every student read what lies beside the exam.
TEST_F(ReportFilesTest, ReportsAreForTheirOwnerOnlyWhereverTheyGo) {
  // Under umask 022 a file created 0644 would be readable by everyone; the report must still end
  // up 0600.
  const mode_t savedMask = ::umask(022);
  const struct {
    const char* name;
    std::string examFolder;  // gone: the reports go home
  } cases[] = {
      {"beside the exam", dir.path()},
      {"home", gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    initGlobalState();
    keys = qmtest::fixtureKeys();
    place = ReportPlace{};
    keys.reportPassword = reportPasswordFor(keys, keys.defaultPassword);
    keys.currentFile = c.examFolder + "/exam.txt";
    std::string temporary = c.examFolder + "/exam.txt.temp.report";
    testing::internal::CaptureStdout();
    // saveReport updates temporary to the name actually written, home in the second case.
    ASSERT_TRUE(saveReport(keys, place, temporary, kReport, false, clocks));
    ASSERT_TRUE(saveReport(keys, place, temporary, kReport + "more", false, clocks));
    ASSERT_TRUE(saveFinalReport(keys, place, kReport, nullptr, kNow));
    testing::internal::GetCapturedStdout();
    // The final report is looked for in the same folder as the temporary one, where the reports
    // went.
    const std::string final = std::filesystem::path(temporary).parent_path() / ("exam.txt." + kStamp + ".report");
    for (const std::string& file : {temporary, temporary + ".qm", final, final + ".qm"})
      EXPECT_EQ(modeOf(file), 0600u) << file;
  }
  ::umask(savedMask);
}

}  // namespace
}  // namespace qm
