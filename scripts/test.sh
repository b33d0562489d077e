#!/usr/bin/env bash
# Sets up Quizmill and runs the whole test suite twice: on the optimised build
# and on the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh --sanitize

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Beside the tests one by one, each build runs its unit tests once all in one
# process (tests/unit_tests_in_one_process.sh), in an order shuffled by a
# seed said here: QM_SHUFFLE_SEED=<seed> runs that order again.
shuffleSeed() { echo "${QM_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"; }
status=0
seed=$(shuffleSeed)
echo "== tests on build (the unit tests in one process in the order of seed $seed)"
(cd build && QM_SHUFFLE_SEED=$seed ctest --output-on-failure -j "$(nproc)" "$@") || status=1
# The compile-and-run check of generated programs exercises other compilers,
# not our memory use: the sanitizer build skips it.
seed=$(shuffleSeed)
echo "== tests on build-asan (the unit tests in one process in the order of seed $seed)"
(cd build-asan && QM_SHUFFLE_SEED=$seed ctest --output-on-failure -j "$(nproc)" -LE programs "$@") || status=1
exit $status
