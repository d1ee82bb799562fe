#!/usr/bin/env bash
# Draws docs/screenshot.png, the picture at the top of the README, with the real program: it is
# started under Xvfb by the end-to-end harness (tests/e2e/lib.sh), all ten slots are switched on
# by clicking their enable boxes as a user would, and the window is captured with the pointer
# resting on the plot so that the coordinate read-out shows too.
#   scripts/screenshot.sh [path/to/curvemill] [output.png]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/curvemill}
output=${2:-$here/docs/screenshot.png}
[ -x "$binary" ] || { echo "screenshot: no program at $binary (build it first: make build)" >&2; exit 1; }

source "$here/tests/e2e/lib.sh"
e2e_begin "$binary"

# One box at a time: on a slow frame a click is read where the pointer is by then.
for i in $(seq 0 9); do
  e2e_click_enable "$i"
  e2e_wait_count 1 $((i + 1)) "slot $i was not switched on"
done

# At (400, 100) the read-out shows the round world point (3, 3). The frame-rate figure needs a
# full second of frames after start before it shows the real rate.
e2e_move 400 100
sleep 1.2
e2e_alive || e2e_fail "the program ended"
e2e_shot "$E2E_TMP/shot.png"

mkdir -p "$(dirname "$output")"
# Without dates or other metadata, so the file changes only when the picture does.
convert "$E2E_TMP/shot.png" -strip -define png:exclude-chunk=date,time,tIME "PNG24:$output"
echo "screenshot: wrote $output ($(identify -format '%wx%h' "$output"))"
