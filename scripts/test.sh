#!/usr/bin/env bash
# Sets up Quizmill and runs the whole test suite twice: on the optimised build
# and on the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh --sanitize

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== tests on build"
(cd build && ctest --output-on-failure -j "$(nproc)" "$@") || status=1
# The compile-and-run check of generated programs exercises other compilers,
# not our memory use: the sanitizer build skips it.
echo "== tests on build-asan"
(cd build-asan && ctest --output-on-failure -j "$(nproc)" -LE programs "$@") || status=1
exit $status
