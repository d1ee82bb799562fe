#!/usr/bin/env bash
# Measures the plotter from outside while it runs in a private virtual display (Xvfb):
#   start-up     time from exec to the first presented frame (the first buffer swap), over
#                several launches, with where it went (libraries loaded, window and OpenGL
#                context made, first frame drawn). The program is not changed for this: a small
#                library put in front of SDL with LD_PRELOAD notes the times. The first launch
#                finds Mesa's shader cache empty, the later ones find it filled, as on a desktop;
#   CPU share    of the whole process (all its threads, the software renderer's included) over
#                10 seconds at the paced 60 frames per second, idle and with all ten slots on,
#                with the frame rate actually kept;
#   memory       peak resident set (VmHWM) with ten slots on, before any dialog has opened, and
#                how much of it is the process's own (anonymous) memory.
# Usage: bench/measure.sh [path/to/curvemill] [launches]     (from anywhere)
# MEASURE_SHOT=file.png keeps the screenshot taken with ten slots on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/private-display.sh"
program=${1:-$here/build/curvemill}
binary=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
launches=${2:-5}
window_seconds=10
title='^Curvemill  v0.3$'

for tool in Xvfb xdotool import convert cc; do
  command -v "$tool" >/dev/null || { echo "measure: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "measure: no program at $binary (make build)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/curvemill-measure.XXXXXX)
xvfb_pid="" program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then { kill -9 "$program_pid" && wait "$program_pid"; } 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then { kill -9 "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# Notes of the program's start-up and presented frames (see the file), preloaded into it.
cc -shared -fPIC -O2 -o "$tmp/notes.so" "$here/scripts/frame-notes.c" -ldl

private_display_start measure "$tmp"

# Starts the program from the project root (where res/ is), noting the time just before exec.
launch() {
  local log=$1
  : >"$log"
  ( cd "$here" && date +%s%N >"$log.start" &&
    exec env LD_PRELOAD="$tmp/notes.so" CURVEMILL_NOTES="$log" "$binary" ) >"$log.out" 2>"$log.err" &
  program_pid=$!
}
stop() { { kill -9 "$program_pid" && wait "$program_pid"; } 2>/dev/null || true; program_pid=""; }
wait_first_swap() {
  for _ in $(seq 1 2000); do
    grep -q '^swap ' "$1" && return 0
    kill -0 "$program_pid" 2>/dev/null || { echo "measure: the program exited" >&2; cat "$1.err" >&2; exit 1; }
    sleep 0.005
  done
  echo "measure: no frame was presented within 10 s" >&2
  exit 1
}
swaps() { grep -c '^swap ' "$1" || true; }  # presented frames
# "wall-ms cpu-ms" from the launch to the first note of a kind.
since_start() {
  awk -v s="$(cat "$1.start")" -v w="$2" '$1 == w { printf "%d %d", ($2 - s) / 1e6, $3 / 1e6; exit }' "$1"
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "Start-up, exec to first presented frame, $launches launches (process CPU time in brackets):"
times=()
for run in $(seq 1 "$launches"); do
  log="$tmp/start$run.log"
  launch "$log"
  wait_first_swap "$log"
  read -r loaded_ms loaded_cpu <<<"$(since_start "$log" loaded)"
  read -r context_ms context_cpu <<<"$(since_start "$log" context)"
  read -r first_ms first_cpu <<<"$(since_start "$log" swap)"
  times+=("$first_ms")
  printf '  launch %d: %5d ms (%3d ms CPU); libraries loaded %4d ms (%3d), window and OpenGL %4d ms (%3d)%s\n' \
    "$run" "$first_ms" "$first_cpu" "$loaded_ms" "$loaded_cpu" "$context_ms" "$context_cpu" \
    "$([ "$run" = 1 ] && echo ', shader cache empty' || true)"
  stop
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "  median ${sorted[$(( ${#sorted[@]} / 2 ))]} ms, best ${sorted[0]} ms, worst ${sorted[-1]} ms (target < 150 ms)"

# One long run: idle first, then all ten slots switched on with their enable boxes.
log="$tmp/run.log"
launch "$log"
wait_first_swap "$log"
wid=$(private_display_window measure "$program_pid" "$title") || exit 1
xdotool mousemove 1275 5  # the pointer off the window: no read-out, no hover
tick=$(getconf CLK_TCK)

# "percent fps": the process's CPU time over the window as a share of one core, and its frames.
share() {
  local t0 c0 s0 t1 c1 s1
  t0=$(date +%s%N); c0=$(cpu_ticks "$program_pid"); s0=$(swaps "$log")
  sleep "$window_seconds"
  t1=$(date +%s%N); c1=$(cpu_ticks "$program_pid"); s1=$(swaps "$log")
  awk -v c=$((c1 - c0)) -v hz="$tick" -v ns=$((t1 - t0)) -v f=$((s1 - s0)) \
    'BEGIN { printf "%.1f %.1f", 100 * c / hz / (ns / 1e9), f / (ns / 1e9) }'
}
sleep 1
read -r idle_cpu idle_fps <<<"$(share)"
echo "Idle, no slot on: CPU ${idle_cpu}% of one core at ${idle_fps} frames per second"

for slot in $(seq 0 9); do
  xdotool mousemove --window "$wid" 546 $((11 + 30 * slot)) click 1
  sleep 0.1
done
xdotool mousemove 1275 5
sleep 1
switched=$(tr -d '\r' <"$log.out" | grep -cx 1 || true)
[ "$switched" = 10 ] || { echo "measure: $switched of 10 slots were switched on" >&2; exit 1; }
import -window "$wid" "$tmp/ten.png" 2>/dev/null
# The plot square with its grey grid and white text blanked: what is left is the curves' colour.
coloured=$(convert "$tmp/ten.png" -crop 500x500+0+0 +repage -colorspace HSL -channel G -separate \
  -threshold 30% -format '%[fx:mean>0.005]' info: 2>/dev/null || echo 0)
read -r ten_cpu ten_fps <<<"$(share)"
echo "Ten slots on:     CPU ${ten_cpu}% of one core at ${ten_fps} frames per second" \
     "(curves on screen: $([ "$coloured" = 1 ] && echo yes || echo NO))"

hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$program_pid/status")
anon=$(awk '/^RssAnon/ {print $2}' "/proc/$program_pid/status")
files=$(awk '/^RssFile/ {print $2}' "/proc/$program_pid/status")
echo "Memory, no dialog opened yet: peak resident $((hwm / 1024)) MB (target < 80 MB); now" \
     "$((anon / 1024)) MB the process's own, $((files / 1024)) MB mapped from libraries"
if [ -n "${MEASURE_SHOT:-}" ]; then cp "$tmp/ten.png" "$MEASURE_SHOT"; fi
