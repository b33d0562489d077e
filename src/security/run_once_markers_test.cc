#include "security/run_once_markers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "security/sha256.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

// Every marker folder lives in the test's own temporary folder: the real
// /run, /tmp and home markers are shared by the whole machine.
class RunOnceMarkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::mkdir(dir.file("home").c_str(), 0700);
    ::mkdir(dir.file("run").c_str(), 0700);
    ::mkdir(dir.file("tmp").c_str(), 0700);
    folders.home = dir.file("home");
    folders.run = dir.file("run") + "/";
    folders.tmp = dir.file("tmp") + "/";
  }
  std::vector<std::string> markers() const { return runOnlyOnceMarkerPaths(folders, file); }
  qmtest::TempDir dir;
  MarkerFolders folders;
  std::string file = "exam.qm";
};

TEST_F(RunOnceMarkersTest, MarkerNames) {
  const std::string hash = sha256Hex("exam.qm");
  EXPECT_EQ(markers(), (std::vector<std::string>{dir.file("home/.config/.qm/exam.qm.pid"),
                                                 dir.file("run/" + hash.substr(0, 24) + ".pid"),
                                                 dir.file("tmp/" + hash.substr(40) + ".pid")}));
  MarkerFolders noHome = folders;
  noHome.home.reset();
  EXPECT_EQ(runOnlyOnceMarkerPaths(noHome, "exam.qm").size(), 2u);
  // Named two ways, one exam has two unrelated sets of markers.
  EXPECT_NE(runOnlyOnceMarkerPaths(folders, "./exam.qm")[2], markers()[2]);
  // The home marker stays in the home's own folder of markers: only a name
  // without folders has one ("./" leads nowhere else).
  EXPECT_EQ(runOnlyOnceMarkerPaths(folders, "././exam.qm")[0], dir.file("home/.config/.qm/././exam.qm.pid"));
  for (const char* name : {"course/exam.qm", "../exam.qm", "../../../../srv/class/exam.qm", "/srv/exam.qm", "./a/b"})
    EXPECT_EQ(runOnlyOnceMarkerPaths(folders, name).size(), 2u) << name;
}

TEST_F(RunOnceMarkersTest, FirstRunCreatesTheMarkersAndTheSecondFindsThem) {
  EXPECT_FALSE(checkRunOnlyOnce(folders, file));
  for (const std::string& marker : markers()) {
    EXPECT_TRUE(isRegularFile(marker)) << marker;
    EXPECT_EQ(readFileToString(marker), "") << marker;
  }
  EXPECT_TRUE(checkRunOnlyOnce(folders, file));
  std::vector<std::string> removed;
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file, nullptr, &removed));
  EXPECT_EQ(removed, markers());
  for (const std::string& marker : markers()) EXPECT_FALSE(fileExists(marker)) << marker;
  removed.clear();
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file, nullptr, &removed));
  EXPECT_TRUE(removed.empty());
  EXPECT_FALSE(checkRunOnlyOnce(folders, file));
}

TEST_F(RunOnceMarkersTest, OneMarkerLeftIsEnough) {
  const auto paths = markers();
  const struct {
    size_t kept;
    std::vector<bool> afterwards;  // which markers exist after the check
  } cases[] = {
      // Only the last one: the others are made again on the way to it.
      {2, {true, true, true}},
      // The first one found stops the check: later ones are not made again.
      {0, {true, false, false}},
      {1, {true, true, false}},
  };
  for (const auto& c : cases) {
    removeRunOnlyOnceMarkers(folders, file);
    ASSERT_TRUE(writeStringToFile(paths[c.kept], ""));
    EXPECT_TRUE(checkRunOnlyOnce(folders, file)) << c.kept;
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(fileExists(paths[i]), c.afterwards[i]) << c.kept << i;
  }
}

TEST_F(RunOnceMarkersTest, WithoutHomeOnlyTheSharedMarkers) {
  folders.home.reset();
  EXPECT_FALSE(checkRunOnlyOnce(folders, file));
  EXPECT_FALSE(fileExists(dir.file("home/.config")));
  EXPECT_EQ(markers().size(), 2u);
  for (const std::string& marker : markers()) EXPECT_TRUE(fileExists(marker));
  EXPECT_TRUE(checkRunOnlyOnce(folders, file));
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file));
  EXPECT_FALSE(checkRunOnlyOnce(folders, file));

  // The real folders follow HOME; unset or empty means no home marker.
  qmtest::ScopedEnvironment environment;
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    if (home) environment.set("HOME", home); else environment.unset("HOME");
    EXPECT_FALSE(markerFolders().home.has_value());
  }
  environment.set("HOME", "/home/someone");
  EXPECT_EQ(markerFolders().home, "/home/someone");
  EXPECT_EQ(markerFolders().run, "/run/");
  EXPECT_EQ(markerFolders().tmp, "/tmp/");
}

TEST_F(RunOnceMarkersTest, APlantedLinkIsAMarkerAndIsNeverWrittenThrough) {
  const std::string target = dir.file("target");
  ASSERT_EQ(::symlink(target.c_str(), markers()[1].c_str()), 0);
  EXPECT_TRUE(checkRunOnlyOnce(folders, file));  // a dangling link counts as present
  EXPECT_FALSE(fileExists(target));
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file));  // the link goes, not what it names
  EXPECT_FALSE(fileExists(markers()[1]));
}

// A name that climbs out of the folder of home markers would put the home
// marker anywhere: beside the exam in a shared folder, where it would stop
// every other student. Such a name has the shared markers only.
TEST_F(RunOnceMarkersTest, AnExamNameWithFoldersStillHasTheSharedMarkers) {
  for (const std::string name : {"course/exam.qm", "../../../beside/exam.qm"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(removeRunOnlyOnceMarkers(folders, file));
    ::mkdir(dir.file("beside").c_str(), 0700);
    file = name;
    EXPECT_FALSE(checkRunOnlyOnce(folders, file));
    const auto paths = markers();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(fileExists(paths[0]));
    EXPECT_TRUE(fileExists(paths[1]));
    EXPECT_EQ(qmtest::namesIn(dir.file("beside")).size(), 0u);
    EXPECT_EQ(qmtest::namesIn(dir.file("home/.config/.qm")).size(), 0u);
    EXPECT_TRUE(checkRunOnlyOnce(folders, file));
  }
}

TEST_F(RunOnceMarkersTest, RemovalGoesOnAfterAFailure) {
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file));  // none present
  const auto paths = markers();
  ASSERT_EQ(::mkdir(paths[1].c_str(), 0700), 0);  // a folder that is not empty cannot go
  ASSERT_TRUE(writeStringToFile(paths[1] + "/inside", ""));
  ASSERT_TRUE(writeStringToFile(paths[2], ""));
  EXPECT_TRUE(checkRunOnlyOnce(folders, file));  // a folder counts as a marker
  std::vector<std::string> left;
  EXPECT_FALSE(removeRunOnlyOnceMarkers(folders, file, &left));
  EXPECT_EQ(left, std::vector<std::string>{paths[1]});
  EXPECT_FALSE(fileExists(paths[0]));
  EXPECT_FALSE(fileExists(paths[2]));
}

// Anyone may create files where the /run and /tmp markers go: only the
// user's own markers and root's count, there as at home.
TEST_F(RunOnceMarkersTest, OnlyTheUsersOwnAndRootsMarkersCount) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of another user";
  constexpr uid_t kOther = 65534;
  const auto paths = markers();
  const std::string target = dir.file("target");
  const struct {
    const char* name;
    size_t marker;
    bool link;
    uid_t owner;
    bool counts;
  } cases[] = {
      {"another user's file in /tmp", 2, false, kOther, false},
      {"another user's file in /run", 1, false, kOther, false},
      {"another user's link in /tmp", 2, true, kOther, false},
      {"root's file in /tmp", 2, false, 0, true},
      {"root's link in /run", 1, true, 0, true},
      {"another user's file at home", 0, false, kOther, false},
      {"root's file at home", 0, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(removeRunOnlyOnceMarkers(folders, file));
    const std::string& planted = paths[c.marker];
    if (c.link) {
      ASSERT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
    } else {
      ::mkdir(dir.file("home/.config").c_str(), 0700);
      ::mkdir(dir.file("home/.config/.qm").c_str(), 0700);
      ASSERT_TRUE(writeStringToFile(planted, ""));
    }
    ASSERT_EQ(::lchown(planted.c_str(), c.owner, c.owner), 0);

    EXPECT_EQ(checkRunOnlyOnce(folders, file), c.counts);
    struct stat st {};
    ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner);  // never replaced by ours
    EXPECT_FALSE(fileExists(target));
    if (!c.counts) {
      // The exam runs, with every marker that could be made.
      for (size_t i = 0; i < paths.size(); ++i) {
        if (i != c.marker) {
          EXPECT_TRUE(isRegularFile(paths[i])) << paths[i];
        }
      }
    }
  }
  EXPECT_TRUE(removeRunOnlyOnceMarkers(folders, file));
  for (const std::string& marker : paths) EXPECT_FALSE(fileExists(marker)) << marker;
}

}  // namespace
}  // namespace qm
