#!/usr/bin/env bash
# Installs the Debian packages that are missing and builds Quizmill.
#
#   scripts/setup.sh            build/        (optimised; the library compiled eight sources at a time)
#   scripts/setup.sh --sanitize build-asan/   (AddressSanitizer + UndefinedBehaviorSanitizer)
#   scripts/setup.sh --both     both, built side by side
#   scripts/setup.sh --configure both configured, nothing built (scripts/test.sh builds them)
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

configure() {  # configure <build dir> <cmake flags...>
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then cmake -S . -B "$dir" -G Ninja "$@" >/dev/null; fi
}
release_flags=(-DCMAKE_BUILD_TYPE=Release -DQM_UNITY_BUILD=ON)
sanitize_flags=(-DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DQM_UNITY_BUILD=ON)
jobs=$(nproc)
case "${1:-}" in
  --sanitize)
    configure build-asan "${sanitize_flags[@]}"
    cmake --build build-asan -j "$jobs"
    ;;
  --configure)
    configure build "${release_flags[@]}"
    configure build-asan "${sanitize_flags[@]}"
    ;;
  --both)
    # Both trees side by side: each keeps to the machine's load, so the cores
    # one leaves idle while it links serve the other.
    configure build "${release_flags[@]}"
    configure build-asan "${sanitize_flags[@]}"
    cmake --build build -j "$jobs" -- -l "$jobs" &
    release=$!
    status=0
    cmake --build build-asan -j "$jobs" -- -l "$jobs" || status=1
    wait "$release" || status=1
    exit $status
    ;;
  *)
    configure build "${release_flags[@]}"
    cmake --build build -j "$jobs"
    ;;
esac
