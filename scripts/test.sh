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
for dir in build build-asan; do
  echo "== tests on $dir"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1
done
exit $status
