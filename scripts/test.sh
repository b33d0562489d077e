#!/usr/bin/env bash
# Sets up Quizmill and runs the whole test suite twice: on the optimised build
# and on the AddressSanitizer + UndefinedBehaviorSanitizer build.
#
# Each tree builds and then runs its tests on its own, and the two go side by
# side, so the cores one leaves idle (a link, a test waiting on a window) serve
# the other. The sanitizer tree has the longer way and goes first; the
# optimised one runs at a lower priority on what is left. Every line says which
# tree it comes from; the status is 1 when either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --configure

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The unit tests run as shards side by side (tests/unit_test_shard.sh), each
# one process whose tests a seed deals and orders. One seed serves the whole
# run and is said here: QM_SHUFFLE_SEED=<seed> runs the same shards again.
seed=${QM_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
export QM_SHUFFLE_SEED=$seed
jobs=$(nproc)

tree() {  # tree <build dir> <compile jobs> <test slots> <ctest arguments...>: builds the tree, then runs its tests
  local dir=$1 compiles=$2 slots=$3
  shift 3
  { cmake --build "$dir" -j "$compiles" && (cd "$dir" && ctest --output-on-failure -j "$slots" "$@"); } 2>&1 |
    sed -u "s|^|[$dir] |"
}

echo "== both trees build and test side by side (unit-test shards dealt and ordered by seed $seed)"
# The window tests mostly wait on what a window shows, so each tree runs half as
# many tests again as there are cores. The compile-and-run check of generated
# programs exercises other compilers, not our memory use: the sanitizer build
# skips it.
slots=$(( jobs * 3 / 2 ))
tree build-asan "$jobs" "$slots" -LE programs "$@" &
sanitized=$!
(renice -n 10 -p "$BASHPID" >/dev/null && tree build "$(( (jobs + 1) / 2 ))" "$slots" "$@") &
optimised=$!
status=0
wait "$sanitized" || { status=1; echo "== build-asan: failed"; }
wait "$optimised" || { status=1; echo "== build: failed"; }
echo "== the unit-test shards were dealt and ordered by seed $seed (QM_SHUFFLE_SEED=$seed replays them)"
exit $status
