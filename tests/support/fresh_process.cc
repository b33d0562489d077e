/*
 * Runs one part of a test in a child that gtest's EXPECT_EXIT starts, under the threadsafe
 * death-test style, and brings its outcome back. The child runs runAndTell, which collects the
 * part's failures and skips, writes them to standard error and exits 0 or 1; the parent keeps that
 * text to turn a reported skip into a skip here.
 */
#include "support/fresh_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qmtest {

namespace {

constexpr std::string_view kSkipped = "Skipped in the fresh process: ";

// In the fresh run: the part, with each failure and skip written to standard
// error for the test to report; the exit status says whether one failed.
[[noreturn]] void runAndTell(const std::function<void()>& part) {
  testing::TestPartResultArray results;
  {
    // Intercepting all threads also catches failures raised on threads the part starts, and gtest
    // reports none of them itself in the child.
    const testing::ScopedFakeTestPartResultReporter intercept(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    part();
  }
  bool failed = false;
  for (int i = 0; i < results.size(); ++i) {
    const testing::TestPartResult& result = results.GetTestPartResult(i);
    if (result.skipped()) {
      std::fprintf(stderr, "%.*s%s\n", static_cast<int>(kSkipped.size()), kSkipped.data(), result.message());
    } else if (result.failed()) {
      failed = true;
      std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() != nullptr ? result.file_name() : "",
                   result.line_number(), result.message());
    }
  }
  std::fflush(stderr);
  // _Exit ends the child without atexit handlers or static destructors, so only the exit status
  // carries the result.
  std::_Exit(failed ? 1 : 0);
}

}  // namespace

void inAFreshProcess(const std::function<void()>& part) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string told;
  // Always matches: it only keeps the child's standard error, since pass or fail rests on the exit
  // code.
  const testing::Matcher<const std::string&> keepWhatWasTold = testing::Truly([&told](const std::string& text) {
    told = text;
    return true;
  });
  EXPECT_EXIT(runAndTell(part), testing::ExitedWithCode(0), keepWhatWasTold);
  GTEST_FLAG_SET(death_test_style, style);
  const size_t skipped = told.find(kSkipped);
  // The skip reason is everything after the first marker, up to the end of what the child wrote.
  if (skipped != std::string::npos) GTEST_SKIP() << told.substr(skipped + kSkipped.size());
}

}  // namespace qmtest
