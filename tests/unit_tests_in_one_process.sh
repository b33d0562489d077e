#!/usr/bin/env bash
# Runs every test of the unit-test binary $1 in one process, in an order
# shuffled by a seed it prints first: a test that leans on what another left
# behind, or leaves something behind that another trips over, fails here.
# The seed is random unless QM_SHUFFLE_SEED names one, which replays that order.
set -uo pipefail
binary=$1
seed=${QM_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
replay="QM_SHUFFLE_SEED=$seed, or $binary --gtest_shuffle --gtest_random_seed=$seed"
echo "Unit tests in one process, shuffled with seed $seed (to replay: $replay)"
"$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
status=$?
if [ "$status" -ne 0 ]; then
  echo "The unit tests failed in one process in the order of seed $seed (to replay: $replay)"
fi
exit "$status"
