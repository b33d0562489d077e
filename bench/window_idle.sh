#!/usr/bin/env bash
# CPU of the real program while an exam waits on its first choice question,
# in a real window on a private X server (Xvfb): the whole process (every
# thread, the GL rasteriser's included) over 10 s, as a percentage of one core.
# Once with SDL's software renderer, once with the accelerated renderer the
# program asks for (on a machine without a GPU: OpenGL over Mesa's software
# rasteriser).
#
#   bench/window_idle.sh [Quizmill binary]     (default build/bin/Quizmill)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/bin/Quizmill}")
work=$(mktemp -d)
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf '[Q]Which system call creates a copy of the calling process?\n[1]fork()\n[0]exec()\n[0]wait()\n[0]clone()\n[0]spawn()\n' \
  >"$work/exam.txt"

exec {numbers}<> <(:)
Xvfb -displayfd "$numbers" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -t 15 number <&"$numbers"
export DISPLAY=":$number"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# Nanoseconds of CPU of every thread of the process.
cpu_ns() {
  local total=0 ns
  for stat in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$stat" || continue
    total=$((total + ns))
  done
  echo "$total"
}

measure() {
  local renderer=$1 window
  (cd "$work" && HOME="$work" SDL_RENDER_DRIVER="$renderer" exec "$binary" exam.txt >/dev/null 2>&1) &
  program=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Quizmill GUI$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool mousemove --window "$window" 500 400
  sleep 1
  xdotool key --window "$window" space  # past the introduction, to the question
  sleep 2
  local before after start end
  before=$(cpu_ns "$program")
  start=$(date +%s%N)
  sleep 10
  after=$(cpu_ns "$program")
  end=$(date +%s%N)
  kill -KILL "$program"  # SDL turns SIGTERM into a quit request, which the exam ignores
  wait "$program" 2>/dev/null || true
  program=""
  awk -v r="${renderer:-accelerated}" -v cpu=$((after - before)) -v wall=$((end - start)) \
    'BEGIN { printf "%-12s %6.2f%% of a core\n", r, 100 * cpu / wall }'
}

measure software
measure ""
