#!/usr/bin/env bash
# The same views shown by two builds of the program, captured and compared pixel by pixel: the
# default view (no slot on), ten slots on, slot 0 bold as well, zoomed in, three slots bold, zoomed
# in further and dragged, an error in the error box, a typed text with a selection, and a slider
# moved. A change to the drawing
# layer must leave them as they were. Writes <name>-<view>.png of each build and a difference
# image of each view into the output folder, and prints how many pixels differ (the frame-rate
# figure left out).
# Usage: bench/compare-pictures.sh reference-binary new-binary [output folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/private-display.sh"
reference=$1 candidate=$2
out=$(mkdir -p "${3:-/tmp/curvemill-pictures}" && cd "${3:-/tmp/curvemill-pictures}" && pwd)
tmp=$(mktemp -d /tmp/curvemill-pictures.XXXXXX)
xvfb_pid="" program_pid=""
cleanup() {
  local pid
  for pid in "$program_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
private_display_start compare-pictures "$tmp"

capture() {  # binary name
  ( cd "$here" && exec "$1" ) >"$tmp/out" 2>/dev/null &
  program_pid=$!
  local wid
  wid=$(private_display_window compare-pictures "$program_pid" '^Curvemill  v0.3$') || exit 1
  park() { xdotool mousemove 1275 5; sleep 0.6; }
  shot() { park; import -window "$wid" "$out/$2-$1.png"; }
  sleep 1
  shot default "$2"
  local slot
  for slot in $(seq 0 9); do xdotool mousemove --window "$wid" 546 $((11 + 30 * slot)) click 1; sleep 0.1; done
  shot ten-slots "$2"
  xdotool mousemove --window "$wid" 976 12 click 1
  shot bold "$2"
  xdotool mousemove --window "$wid" 250 250 click 4 sleep 0.1 click 4 sleep 0.1 click 4
  shot zoomed "$2"
  for slot in 1 2; do xdotool mousemove --window "$wid" 976 $((12 + 30 * slot)) click 1; sleep 0.1; done
  shot three-bold "$2"
  xdotool mousemove --window "$wid" 250 250 click 4 sleep 0.1 click 4 sleep 0.1
  xdotool mousemove --window "$wid" 200 200 mousedown 1 sleep 0.2 mousemove --window "$wid" 230 215 sleep 0.2 \
    mousemove --window "$wid" 260 230 sleep 0.2 mouseup 1
  shot zoomed-dragged "$2"
  # A slot's text that does not parse, committed with Enter.
  xdotool mousemove --window "$wid" 700 104 click 1 sleep 0.1 key End sleep 0.1 type ')('
  xdotool key Return
  shot error "$2"
  # A text typed into another slot, its last three characters selected, not committed.
  xdotool mousemove --window "$wid" 700 134 click 1 sleep 0.1 key End sleep 0.1 type '+x*2'
  xdotool key shift+Left shift+Left shift+Left
  shot typed-selection "$2"
  # Parameter B's slider dragged a third of the way.
  xdotool mousemove --window "$wid" 537 345 mousedown 1 sleep 0.2 mousemove --window "$wid" 600 345 sleep 0.2 \
    mousemove --window "$wid" 640 345 sleep 0.2 mouseup 1
  shot slider "$2"
  { kill -9 "$program_pid" && wait "$program_pid"; } 2>/dev/null || true
  program_pid=""
}

capture "$reference" before
capture "$candidate" after
# The frame-rate figure in the plot's top-left corner differs from run to run: it is covered.
cover=(-fill black -draw "rectangle 0,0,24,12")
for view in default ten-slots bold zoomed three-bold zoomed-dragged error typed-selection slider; do
  convert "$out/before-$view.png" "${cover[@]}" "$tmp/a.png"
  convert "$out/after-$view.png" "${cover[@]}" "$tmp/b.png"
  differ=$(compare -metric AE "$tmp/a.png" "$tmp/b.png" "$out/diff-$view.png" 2>&1 || true)
  printf '%-10s %s pixels differ\n' "$view" "$differ"
done
