#!/usr/bin/env bash
# Runs shard $2 (from 0) of $3 of the unit-test binary $1: one process, its tests in a
# shuffled order. Which tests share a shard and their order both follow a seed,
# so over many runs every test meets many others before and after it in one
# process: a test that leans on what another left behind, or leaves something
# behind that another trips over, fails.
# The seed is QM_SHUFFLE_SEED when set (scripts/test.sh draws one for the whole
# run and prints it), else $4, which every shard of a build shares; it is
# printed first, with the command that replays this shard.
set -uo pipefail
binary=$1 shard=$2 shards=$3
seed=${QM_SHUFFLE_SEED:-$4}
replay="QM_SHUFFLE_SEED=$seed $0 $binary $shard $shards"
echo "Unit-test shard $shard of $shards, shuffled with seed $seed (to replay: $replay)"

# Every test's full name, from the binary's own listing (a suite line ends in
# "."; a test line is indented; "#" starts a parameter comment).
mapfile -t tests < <("$binary" --gtest_list_tests | awk '
  /^[^ ]/ { suite = $1; next }
  /^  /   { print suite $1 }')
if ((${#tests[@]} == 0)); then
  echo "The binary lists no tests"
  exit 1
fi
# The seed deals every test to a shard at random.
mine=$(printf '%s\n' "${tests[@]}" | awk -v seed="$seed" -v shard="$shard" -v shards="$shards" '
  BEGIN { srand(seed) }
  { if (int(rand() * shards) == shard) printf "%s%s", (n++ ? ":" : ""), $0 }')
if [ -z "$mine" ]; then
  echo "No test fell to this shard"
  exit 0
fi
"$binary" --gtest_filter="$mine" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
status=$?
if [ "$status" -ne 0 ]; then
  echo "Shard $shard of $shards failed in the order of seed $seed (to replay: $replay)"
fi
exit "$status"
