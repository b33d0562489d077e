#!/usr/bin/env bash
# CPU of the real program while an exam waits on its first question, in a real
# window on a private X server (Xvfb): the whole process (every thread, the GL
# rasteriser's included) over 10 s, as a percentage of one core, and how often
# its threads woke up meanwhile (context switches a second); and what the
# process holds then: its threads and its resident memory.
#
# Cases: a choice question left alone; a choice question under a mouse that
# keeps moving over its options (about 60 motions a second); a written
# question, whose caret pulses every frame; the same while the student types
# into the box at 10 keys a second; the same with an answer of 3,000 or 5,400
# characters typed into it before the measurement, the longer also as 491
# short lines (the box scrolls over them); the choice and the written
# question while Left Ctrl is held (the drawing modifier, held for every
# shortcut too). Each with SDL's software renderer
# (SDL_RENDER_DRIVER=software), the same with SDL_FRAMEBUFFER_ACCELERATION=0,
# the renderer the program picks when nothing is set, and OpenGL
# (SDL_RENDER_DRIVER=opengl; on a machine without a GPU over Mesa's software
# rasteriser). The anchor: a blank window presented 60 times a second with
# SDL's software renderer through the window system (build/bin/blank_window),
# measured the same way.
#
# With several binaries, each case runs with each of them in turn, one column
# per binary, so that a before and an after are measured under the same load.
# CASES (a regular expression over the case names) and RENDERERS (a list of
# "driver|framebuffer acceleration" settings, "|" for nothing set) pick rows.
#
#   bench/window_idle.sh [Quizmill binary...]     (default build/bin/Quizmill)
#   CASES='typing|Ctrl' RENDERERS='| software|0' bench/window_idle.sh before/Quizmill build/bin/Quizmill
set -euo pipefail
cd "$(dirname "$0")/.."
labels=("${@:-build/bin/Quizmill}")
binaries=()
for binary in "${labels[@]}"; do binaries+=("$(realpath "$binary")"); done
anchor=$(realpath build/bin/blank_window)
cases=${CASES:-.}
read -r -a setups <<<"${RENDERERS:-software| software|0 | opengl|}"
work=$(mktemp -d)
server=""
program=""
helper=""
cleanup() {
  [ -n "$helper" ] && kill "$helper" 2>/dev/null || true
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

# Context switches of every thread of the process so far: each is a wake-up.
switches() {
  local total=0 count
  for status in /proc/"$1"/task/*/status; do
    while read -r name count; do
      case $name in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) total=$((total + count)) ;; esac
    done <"$status" 2>/dev/null || continue
  done
  echo "$total"
}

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
  helper=$!
}

# Long answers of words, typed into the box before the measurement (about
# 30 s for the longer at xdotool's pace).
answer_3000=$(printf 'ls -l /tmp %.0s' $(seq 273))
answer_5400=$(printf 'ls -l /tmp %.0s' $(seq 491))
answer_lines=$(printf 'ls -l /tmp\n%.0s' $(seq 491))
# Typed during the measurement at 10 keys a second: 16 s of a student's
# answer, wrapping over a few lines of the box.
typing='ls -l /tmp ; cd /var/log && tail -n 20 syslog ; grep -r error . | wc -l ; chmod 640 notes.txt ; find . -name core -delete ; du -sh /home/student ; echo done'

# measure <binary> <exam file or "anchor"> <SDL_RENDER_DRIVER or empty>
#         <SDL_FRAMEBUFFER_ACCELERATION or empty> <still|moving|typing|ctrl|long3000|long5400|lines5400>
# sets cpu (share of a core), wakeups (a second), threads and resident (VmRSS at the end).
measure() {
  local binary=$1 exam=$2 renderer=$3 framebuffer=$4 action=$5 window title='^Quizmill GUI$'
  (
    cd "$work"
    export HOME="$work"
    if [ -n "$renderer" ]; then export SDL_RENDER_DRIVER="$renderer"; else unset SDL_RENDER_DRIVER; fi
    if [ -n "$framebuffer" ]; then export SDL_FRAMEBUFFER_ACCELERATION="$framebuffer"; fi
    if [ "$exam" = anchor ]; then exec "$anchor" >/dev/null 2>&1; fi
    exec "$binary" "$exam" >/dev/null 2>&1
  ) &
  program=$!
  [ "$exam" = anchor ] && title='^Blank window$'
  for _ in $(seq 100); do
    window=$(xdotool search --name "$title" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool mousemove --window "$window" 500 400
  sleep 1
  [ "$exam" != anchor ] && xdotool key --window "$window" space  # past the introduction, to the question
  sleep 4  # the written answer's hover highlight has faded by then
  case $action in
    moving) move_mouse "$window" && sleep 1 ;;
    long3000) xdotool type --window "$window" --delay 2 "$answer_3000" && sleep 2 ;;
    long5400) xdotool type --window "$window" --delay 2 "$answer_5400" && sleep 2 ;;
    lines5400) xdotool type --window "$window" --delay 2 "$answer_lines" && sleep 2 ;;
    typing)
      xdotool type --window "$window" --delay 100 "$typing" &
      helper=$!
      sleep 1
      ;;
    ctrl) xdotool keydown --window "$window" Control_L && sleep 1 ;;
  esac
  local before after start end status=0
  if ! kill -0 "$program" 2>/dev/null; then
    # Gone before the measurement: say how it ended instead of a figure.
    wait "$program" 2>/dev/null || status=$?
    program=""
    [ -n "$helper" ] && kill "$helper" 2>/dev/null
    helper=""
    [ "$action" = ctrl ] && xdotool keyup Control_L
    cpu="ended ($status)" wakeups=0 threads=0 resident=0
    return 0
  fi
  local woken
  woken=$(switches "$program")
  before=$(cpu_ns "$program")
  start=$(date +%s%N)
  sleep 10
  after=$(cpu_ns "$program")
  end=$(date +%s%N)
  woken=$(($(switches "$program") - woken))
  threads=$(ls /proc/"$program"/task | wc -l)
  resident=$(awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' /proc/"$program"/status)
  [ "$action" = ctrl ] && xdotool keyup --window "$window" Control_L
  if [ -n "$helper" ]; then
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
    helper=""
  fi
  kill -KILL "$program"  # SDL turns SIGTERM into a quit request, which the exam ignores
  wait "$program" 2>/dev/null || true
  program=""
  cpu=$(awk -v cpu=$((after - before)) -v wall=$((end - start)) 'BEGIN { printf "%.2f%%", 100 * cpu / wall }')
  wakeups=$(awk -v woken="$woken" -v wall=$((end - start)) 'BEGIN { printf "%.0f", woken * 1e9 / wall }')
}

# The width of column i: its label's, at least a measurement's.
width() {
  local length=${#labels[$1]}
  echo $((length > 32 ? length : 32))
}

# row <case> <exam file> <renderer> <SDL_FRAMEBUFFER_ACCELERATION> <action>
# One column per binary (the anchor: one measurement, in the first column):
# share of a core, wake-ups a second, threads, resident MB.
row() {
  local name=$1 setup
  shift
  [[ $name =~ $cases ]] || return 0
  setup="${2:-default (nothing set)}${3:+, SDL_FRAMEBUFFER_ACCELERATION=$3}"
  printf '%-34s %-42s' "$name" "$setup"
  local i
  for i in "${!binaries[@]}"; do
    measure "${binaries[$i]}" "$@"
    printf ' %*s' "$(width "$i")" "$cpu, $wakeups/s, $threads thr, $resident MB"
    [ "$1" = anchor ] && break
  done
  printf '\n'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %-42s' "core share, wake-ups, threads, RSS" "renderer"
for i in "${!labels[@]}"; do printf ' %*s' "$(width "$i")" "${labels[$i]}"; done
printf '\n'
row "anchor: blank window, 60 fps" anchor software 0 still
for setup in "${setups[@]}"; do
  renderer=${setup%|*}
  framebuffer=${setup#*|}
  row "choice question, left alone" choice.txt "$renderer" "$framebuffer" still
  row "choice question, mouse moving" choice.txt "$renderer" "$framebuffer" moving
  row "choice question, Left Ctrl held" choice.txt "$renderer" "$framebuffer" ctrl
  row "written question, caret pulsing" written.txt "$renderer" "$framebuffer" still
  row "written, typing 10 keys a second" written.txt "$renderer" "$framebuffer" typing
  row "written, Left Ctrl held" written.txt "$renderer" "$framebuffer" ctrl
  row "written, 3,000-char answer" written.txt "$renderer" "$framebuffer" long3000
  row "written, 5,400-char answer" written.txt "$renderer" "$framebuffer" long5400
  row "written, 5,400 chars in 491 lines" written.txt "$renderer" "$framebuffer" lines5400
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
