// A part of a test that tells only in a process where nothing ran before it:
// what a process has loaded once (a GL driver, say) stays until it ends.
//
// inAFreshProcess runs the part in a fresh run of this test binary that runs
// the current test alone (gtest's threadsafe death-test style), whatever ran
// before it here and however the tests are run: one by one, all in one
// process, in any order. The part's failures come back as failures of the
// test, a skip as a skip. The fresh run goes through the test from its start
// up to the call, so what comes before the call runs twice: keep it cheap (no
// server, no window). Main thread only.
#pragma once

#include <functional>

namespace qmtest {

void inAFreshProcess(const std::function<void()>& part);

}  // namespace qmtest
