#!/usr/bin/env bash
# Start-up cost: "Quizmill --help" against a hello-world program built with the
# same flags, side by side (hyperfine).
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
hyperfine --warmup 5 --runs 100 -N \
  "$build/bin/hello_reference" \
  "$build/bin/Quizmill --help"
