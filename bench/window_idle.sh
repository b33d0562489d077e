#!/usr/bin/env bash
# CPU of the real program while an exam waits on its first question, in a real
# window on a private X server (Xvfb): the whole process (every thread, the GL
# rasteriser's included) over 10 s, as a percentage of one core.
#
# Cases: a choice question left alone; a choice question under a mouse that
# keeps moving over its options (about 60 motions a second); a written
# question, whose caret pulses every frame; the same written question with an
# answer of 5,400 characters typed into it. Each with SDL's software renderer
# (SDL_RENDER_DRIVER=software), the same with SDL_FRAMEBUFFER_ACCELERATION=0,
# the renderer the program picks when nothing is set, and OpenGL
# (SDL_RENDER_DRIVER=opengl; on a machine without a GPU over Mesa's software
# rasteriser).
#
# With several binaries, each case runs with each of them in turn, one column
# per binary, so that a before and an after are measured under the same load.
#
#   bench/window_idle.sh [Quizmill binary...]     (default build/bin/Quizmill)
set -euo pipefail
cd "$(dirname "$0")/.."
labels=("${@:-build/bin/Quizmill}")
binaries=()
for binary in "${labels[@]}"; do binaries+=("$(realpath "$binary")"); done
work=$(mktemp -d)
server=""
program=""
mover=""
cleanup() {
  [ -n "$mover" ] && kill "$mover" 2>/dev/null || true
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf '[Q]Which system call creates a copy of the calling process?\n[1]fork()\n[0]exec()\n[0]wait()\n[0]clone()\n[0]spawn()\n' \
  >"$work/choice.txt"
printf '[Q]Which command lists the files of the working folder, one per line, with their permissions?\n[W]ls -l\n' \
  >"$work/written.txt"

exec {numbers}<> <(:)
Xvfb -displayfd "$numbers" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -t 15 number <&"$numbers"
export DISPLAY=":$number"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

# Nanoseconds of CPU of every thread of the process.
cpu_ns() {
  local total=0 ns
  for stat in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$stat" || continue
    total=$((total + ns))
  done
  echo "$total"
}

# One xdotool run that sweeps the pointer up and down over the options' cells
# (their hover highlight moves from one to the next), one step every 1/60 s,
# for longer than a measurement lasts.
move_mouse() {
  local window=$1 chain=() y
  for _ in $(seq 12); do
    for y in $(seq 60 3 240) $(seq 240 -3 60); do chain+=(mousemove --window "$window" 60 "$y" sleep 0.016); done
  done
  xdotool "${chain[@]}" >/dev/null 2>&1 &
  mover=$!
}

# A long answer: 5,400 characters of words, typed into the box before the
# measurement (about 30 s at xdotool's pace).
long_answer=$(printf 'ls -l /tmp %.0s' $(seq 491))

# measure <binary> <exam file> <SDL_RENDER_DRIVER or empty> <SDL_FRAMEBUFFER_ACCELERATION or empty> <still|moving|typed>
# sets result to the share of a core.
measure() {
  local binary=$1 exam=$2 renderer=$3 framebuffer=$4 mouse=$5 window
  (
    cd "$work"
    export HOME="$work"
    if [ -n "$renderer" ]; then export SDL_RENDER_DRIVER="$renderer"; else unset SDL_RENDER_DRIVER; fi
    if [ -n "$framebuffer" ]; then export SDL_FRAMEBUFFER_ACCELERATION="$framebuffer"; fi
    exec "$binary" "$exam" >/dev/null 2>&1
  ) &
  program=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Quizmill GUI$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool mousemove --window "$window" 500 400
  sleep 1
  xdotool key --window "$window" space  # past the introduction, to the question
  sleep 4  # the written answer's hover highlight has faded by then
  [ "$mouse" = moving ] && move_mouse "$window" && sleep 1
  if [ "$mouse" = typed ]; then
    xdotool type --window "$window" --delay 2 "$long_answer"
    sleep 2
  fi
  local before after start end
  before=$(cpu_ns "$program")
  start=$(date +%s%N)
  sleep 10
  after=$(cpu_ns "$program")
  end=$(date +%s%N)
  if [ -n "$mover" ]; then
    kill "$mover" 2>/dev/null || true
    wait "$mover" 2>/dev/null || true
    mover=""
  fi
  kill -KILL "$program"  # SDL turns SIGTERM into a quit request, which the exam ignores
  wait "$program" 2>/dev/null || true
  program=""
  result=$(awk -v cpu=$((after - before)) -v wall=$((end - start)) 'BEGIN { printf "%6.2f%%", 100 * cpu / wall }')
}

# The width of column i: its label's, at least a measurement's.
width() {
  local length=${#labels[$1]}
  echo $((length > 8 ? length : 8))
}

# row <case> <exam file> <renderer> <SDL_FRAMEBUFFER_ACCELERATION> <still|moving>
row() {
  local name=$1 setup
  shift
  setup="${2:-default (nothing set)}${3:+, SDL_FRAMEBUFFER_ACCELERATION=$3}"
  printf '%-32s %-42s' "$name" "$setup"
  local i
  for i in "${!binaries[@]}"; do
    measure "${binaries[$i]}" "$@"
    printf ' %*s' "$(width "$i")" "$result"
  done
  printf '\n'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-32s %-42s' "share of one core" "renderer"
for i in "${!labels[@]}"; do printf ' %*s' "$(width "$i")" "${labels[$i]}"; done
printf '\n'
for setup in "software|" "software|0" "|" "opengl|"; do
  renderer=${setup%|*}
  framebuffer=${setup#*|}
  row "choice question, left alone" choice.txt "$renderer" "$framebuffer" still
  row "choice question, mouse moving" choice.txt "$renderer" "$framebuffer" moving
  row "written question, caret pulsing" written.txt "$renderer" "$framebuffer" still
  row "written, 5,400-char answer" written.txt "$renderer" "$framebuffer" typed
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
