#!/usr/bin/env bash
# Starts the plotter from the project root (it finds its fonts and skin in res/ there). Without
# an X display it starts a private virtual one (Xvfb) and runs the plotter inside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/curvemill}
cd "$here"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary"
fi
echo "run: no X display; starting the plotter inside Xvfb (virtual screen, nothing is shown)" >&2
source "$here/scripts/private-display.sh"
private_display_run run "$binary"
