#!/usr/bin/env bash
# Installs the Debian packages that are missing and builds Quizmill.
#
#   scripts/setup.sh            build/        (optimised; the library compiled eight sources at a time)
#   scripts/setup.sh --sanitize build-asan/   (AddressSanitizer + UndefinedBehaviorSanitizer)
#
# Safe to run again: it installs and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/packages.txt)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build_dir=build
flags=(-DCMAKE_BUILD_TYPE=Release -DQM_UNITY_BUILD=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DQM_UNITY_BUILD=ON)
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja "${flags[@]}" >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)"
