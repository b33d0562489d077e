/*
 * Checks that text written on descriptor 2 while a HeldErrorOutput lives, both by write and by
 * stdio, is dropped or passed on, while text before and after goes straight through.
 */
#include "util/held_error_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

// Standard error goes to a file of the test's while it lives, so that what
// reached it can be read.
class ErrorToFile {
 public:
  // Saves descriptor 2 and points it at the file. The destructor flushes and puts the saved
  // descriptor back.
  explicit ErrorToFile(const std::string& path) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~ErrorToFile() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

TEST(HeldErrorOutput, WhatWasHeldIsDroppedOrPassedOnAndLaterLinesGoStraightOut) {
  qmtest::TempDir dir;
  const struct {
    bool passOn;
    std::string reached;
  } cases[] = {
      {false, "before\nafter\n"},
      {true, "before\nheld by write\nheld by stdio\nafter\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passOn ? "passed on" : "dropped");
    const std::string path = dir.file("stderr.txt");
    {
      ErrorToFile redirected(path);
      std::fputs("before\n", stderr);
      {
        // This scope ends before "after" is written, so "after" shows that standard error was
        // given back in both cases.
        HeldErrorOutput held;
        ASSERT_TRUE(writeAll(STDERR_FILENO, "held by write\n"));
        std::fputs("held by stdio\n", stderr);
        if (c.passOn) held.passOn();
      }
      std::fputs("after\n", stderr);
    }
    EXPECT_EQ(readFileToString(path), c.reached);
  }
}

}  // namespace
}  // namespace qm
