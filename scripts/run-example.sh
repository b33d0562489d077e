#!/usr/bin/env bash
# Sets up Quizmill and runs the bundled example exam in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/Quizmill examples/example-exam.txt --terminal "$@"
