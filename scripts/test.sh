#!/usr/bin/env bash
# Sets up Quizmill and runs the whole test suite twice: on the optimised build
# and on the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --both

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The unit tests run as shards side by side (tests/unit_test_shard.sh), each
# one process whose tests a seed deals and orders. One seed serves the whole
# run and is said here: QM_SHUFFLE_SEED=<seed> runs the same shards again.
seed=${QM_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
export QM_SHUFFLE_SEED=$seed
status=0
echo "== tests on build (unit-test shards dealt and ordered by seed $seed)"
(cd build && ctest --output-on-failure -j "$(nproc)" "$@") || status=1
# The compile-and-run check of generated programs exercises other compilers,
# not our memory use: the sanitizer build skips it.
echo "== tests on build-asan (unit-test shards dealt and ordered by seed $seed)"
(cd build-asan && ctest --output-on-failure -j "$(nproc)" -LE programs "$@") || status=1
echo "== the unit-test shards were dealt and ordered by seed $seed (QM_SHUFFLE_SEED=$seed replays them)"
exit $status
