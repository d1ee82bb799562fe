#!/usr/bin/env bash
# What the running plotter costs beside the minimal window (bench/minimal/), both in one private
# virtual display at the same time, so that the machine's load falls on both alike. Measured from
# outside through /proc: CPU time (all threads, to the nanosecond the scheduler counts) as a
# share of one core, and the peak resident memory. Every figure is judged against the minimal
# window's of the same run:
#   idle       ten slots on, pointer still, once off the window and once over the plot (the
#              read-out shown): each at most 0.02 times the window (a tenth of a percent of a
#              core where the window takes 5 %): a still picture only waits; measure over 20 s
#              or more (bench/window-cost.sh build 20)
#   dragging   ten slots on, the view dragged by a pixel every frame: at most 2 times the window
#   slider     ten slots on, the slider of b dragged by a pixel every frame (slot 5's curve
#              follows it): at most 2 times the window
#   memory     peak resident with ten slots on, before any dialog: at most 10 MB above the window
# Usage: bench/window-cost.sh [build folder] [seconds per measurement]. Exits 1 when a budget
# is broken.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/private-display.sh"
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-6}
program=$build/curvemill
minimal=$build/curvemill-minimal-window

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "window-cost: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
for binary in "$program" "$minimal"; do
  [ -x "$binary" ] || { echo "window-cost: no program at $binary (make build)" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/curvemill-cost.XXXXXX)
xvfb_pid="" program_pid="" minimal_pid=""
cleanup() {
  local pid
  for pid in "$program_pid" "$minimal_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

private_display_start window-cost "$tmp"

# Nanoseconds on a processor, all the process's threads together.
cpu_ns() { cat "/proc/$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f", ns }'; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

# "program% minimal%": both processes' CPU over the same `seconds`, as shares of one core.
shares() {
  local t0 p0 m0 t1 p1 m1
  t0=$(date +%s%N); p0=$(cpu_ns "$program_pid"); m0=$(cpu_ns "$minimal_pid")
  sleep "$seconds"
  t1=$(date +%s%N); p1=$(cpu_ns "$program_pid"); m1=$(cpu_ns "$minimal_pid")
  awk -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v ns=$((t1 - t0)) \
    'BEGIN { printf "%.3f %.2f", 100 * p / ns, 100 * m / ns }'
}

( exec "$minimal" ) >/dev/null 2>"$tmp/minimal.err" &
minimal_pid=$!
private_display_window window-cost "$minimal_pid" '^Minimal window$' >/dev/null
( cd "$here" && exec "$program" ) >"$tmp/program.out" 2>"$tmp/program.err" &
program_pid=$!
wid=$(private_display_window window-cost "$program_pid" '^Curvemill  v0.3$')
sleep 1
# The ten slots' enable boxes, then the pointer off both windows: no read-out, no hover.
# Each click is seen before the next (under load a frame can take long).
lines() { tr -d '\r' <"$tmp/program.out" | grep -cx 1 || true; }
for slot in $(seq 0 9); do
  xdotool mousemove --window "$wid" 546 $((11 + 30 * slot)) sleep 0.05 click 1
  for _ in $(seq 1 100); do [ "$(lines)" -gt "$slot" ] && break; sleep 0.02; done
done
xdotool mousemove 1275 5
sleep 1
switched=$(lines)
[ "$switched" = 10 ] || { echo "window-cost: $switched of 10 slots were switched on" >&2; exit 1; }

read -r idle_program idle_minimal <<<"$(shares)"
# Still over the plot square, the read-out of the pointer shown.
xdotool mousemove --window "$wid" 300 200
sleep 1
read -r inside_program inside_minimal <<<"$(shares)"
program_peak=$(peak_kb "$program_pid")
minimal_peak=$(peak_kb "$minimal_pid")

# Starts xdotool in the background holding the left button at window point ($1, $2) and moving
# the pointer by a pixel every 16 ms, 60 pixels right and 60 back, for longer than a measurement,
# so that every frame shows a different picture (moves to and fro within one frame would cancel
# out). Its pid is left in $held_pid.
steps=$(( (seconds + 2) / 2 + 1 ))
hold_and_move() {
  local moves=(mousemove --window "$wid" "$1" "$2" mousedown 1)
  for _ in $(seq 1 "$steps"); do
    for _ in $(seq 1 60); do moves+=(mousemove_relative 1 0 sleep 0.016); done
    for _ in $(seq 1 60); do moves+=(mousemove_relative -- -1 0 sleep 0.016); done
  done
  moves+=(mouseup 1)
  xdotool "${moves[@]}" &
  held_pid=$!
}

# Dragging the plot.
hold_and_move 220 250
sleep 1
read -r drag_program drag_minimal <<<"$(shares)"
wait "$held_pid" || true
moves=$(tr -d '\r' <"$tmp/program.out" | wc -l)
[ "$moves" -gt $((10 + seconds * 30)) ] || { echo "window-cost: the drag moved the view only $((moves - 10)) times" >&2; exit 1; }

# A slider moving: the knob of b (parameter row 1); slot 5's curve and the slider change every
# frame. Two pictures of the slider, before and during, show that it moved.
slider_picture() { import -silent -window "$wid" -crop 300x20+530+338 +repage ppm:- 2>/dev/null | md5sum; }
still_slider=$(slider_picture)
hold_and_move 536 348
sleep 1
moving_slider=$(slider_picture)
read -r slide_program slide_minimal <<<"$(shares)"
wait "$held_pid" || true
[ "$moving_slider" != "$still_slider" ] || { echo "window-cost: the slider of b did not move" >&2; exit 1; }

held=1
check() {  # what measured reference-text limit-text ok(0/1)
  printf '  %-44s %-34s %s\n' "$1" "$2" "$([ "$3" = 1 ] && echo ok || echo BROKEN)"
  [ "$3" = 1 ] || held=0
}
ok() { awk "BEGIN { exit !($1) }" && echo 1 || echo 0; }
echo
echo "Running cost beside the minimal window (same display, same $seconds s; CPU as % of one core):"
check "idle, ten slots on / minimal window" \
  "$idle_program % / $idle_minimal % = $(awk -v a="$idle_program" -v b="$idle_minimal" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }') (<= 0.02)" \
  "$(ok "$idle_minimal > 0 && $idle_program <= 0.02 * $idle_minimal")"
check "idle over the plot / minimal window" \
  "$inside_program % / $inside_minimal % = $(awk -v a="$inside_program" -v b="$inside_minimal" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 99) }') (<= 0.02)" \
  "$(ok "$inside_minimal > 0 && $inside_program <= 0.02 * $inside_minimal")"
check "dragging, ten slots on / minimal window" \
  "$drag_program % / $drag_minimal % = $(awk -v a="$drag_program" -v b="$drag_minimal" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 99) }') (<= 2)" \
  "$(ok "$drag_minimal > 0 && $drag_program <= 2 * $drag_minimal")"
check "slider moving, ten slots on / minimal window" \
  "$slide_program % / $slide_minimal % = $(awk -v a="$slide_program" -v b="$slide_minimal" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 99) }') (<= 2)" \
  "$(ok "$slide_minimal > 0 && $slide_program <= 2 * $slide_minimal")"
check "peak resident, ten slots on, no dialog yet" \
  "$((program_peak / 1024)) MB / $((minimal_peak / 1024)) MB = +$(((program_peak - minimal_peak) / 1024)) MB (<= +10)" \
  "$(ok "$program_peak - $minimal_peak <= 10 * 1024")"
if [ "$held" = 1 ]; then echo "All running-cost budgets hold."; else echo "Some running-cost budgets are BROKEN."; fi
[ "$held" = 1 ]
