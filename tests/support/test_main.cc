// The test runner builds the same start-up tables as the program before any
// test runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/startup.h"
#include "support/process.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Unit tests run on the fixture installation settings, never the machine's.
  setenv("QUIZMILL_SETTINGS", qmtest::fixtureSettingsFile().c_str(), 1);
  qm::runStartupInitialisers();
  return RUN_ALL_TESTS();
}
