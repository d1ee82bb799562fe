#!/usr/bin/env bash
# End-to-end harness: the real binary in a private Xvfb display, driven with xdotool, watched
# through screenshots and its standard output. Source it from a test script:
#   source "$(dirname "$0")/lib.sh"; e2e_begin "$1"   # $1: the curvemill binary
# Every test gets its own display, HOME and working folder, so tests run in parallel.
set -euo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_OUT:-}" ] && [ -f "$E2E_OUT" ]; then
    echo "--- program output ---" >&2; tr -d '\r' < "$E2E_OUT" | tail -n 20 >&2
  fi
  if [ -n "${E2E_ERR:-}" ] && [ -f "$E2E_ERR" ]; then
    echo "--- program errors ---" >&2; tail -n 20 "$E2E_ERR" >&2
  fi
  exit 1
}

e2e_cleanup() {
  [ -n "${E2E_PID:-}" ] && kill -9 "$E2E_PID" 2>/dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill -9 "$E2E_XVFB" 2>/dev/null || true
  pkill -9 -f "xclip.*-display ${DISPLAY:-none}\b" 2>/dev/null || true
  if [ -n "${E2E_TMP:-}" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_TMP"; fi
}

# Starts the display and the program. Leaves E2E_WID (its window), E2E_OUT, E2E_TMP.
e2e_begin() {
  E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  e2e_display
  e2e_launch "${2:-$E2E_ROOT}"
}

# Xvfb picks a free display itself and writes its number once it is ready.
e2e_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_TMP/display" 2>/dev/null &
  E2E_XVFB=$!
  for _ in $(seq 1 250); do
    [ -s "$E2E_TMP/display" ] && break
    sleep 0.02
  done
  [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '[:space:]' < "$E2E_TMP/display")"
}

# Starts the program in a folder (the project root by default, where res/ is).
e2e_launch() {
  local folder=$1
  export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/.local/share" XDG_CONFIG_HOME="$E2E_TMP/home/.config"
  export XDG_CACHE_HOME="$E2E_TMP/home/.cache" XDG_RUNTIME_DIR="$E2E_TMP/run"
  export MESA_SHADER_CACHE_DISABLE=true NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  E2E_OUT="$E2E_TMP/stdout" E2E_ERR="$E2E_TMP/stderr"
  ( cd "$folder" && exec "$E2E_BIN" ) >"$E2E_OUT" 2>"$E2E_ERR" &
  E2E_PID=$!
  E2E_WID=""
  for _ in $(seq 1 250); do
    E2E_WID=$(xdotool search --onlyvisible --pid "$E2E_PID" --name '^Curvemill  v0.3$' 2>/dev/null | head -n 1 || true)
    [ -n "$E2E_WID" ] && break
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program exited during start-up"
    sleep 0.02
  done
  [ -n "$E2E_WID" ] || e2e_fail "no window appeared"
  # The window maps before the first frame is presented; wait until the panel shows.
  for _ in $(seq 1 100); do
    import -window "$E2E_WID" "$E2E_TMP/first.png" 2>/dev/null &&
      [ "$(convert "$E2E_TMP/first.png" -crop 400x400+550+50 +repage -format '%[fx:mean>0.02]' info:)" = 1 ] && break
    sleep 0.05
  done
  sleep 0.2
}

# Pointer and keys. Coordinates are client-area pixels.
e2e_move() { xdotool mousemove --window "$E2E_WID" "$1" "$2"; sleep "${3:-0.05}"; }
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; sleep 0.1; }
e2e_key() { xdotool key --delay 30 "$@"; sleep 0.1; }
e2e_type() { xdotool type --delay 30 "$1"; sleep 0.1; }
# A chord held long enough for the program to see it, as a person would press it.
e2e_chord() { xdotool keydown "$1"; sleep 0.05; xdotool key "$2"; sleep 0.05; xdotool keyup "$1"; sleep 0.1; }
e2e_frames() { sleep "${1:-0.1}"; }

# A screenshot of the client area.
e2e_shot() { import -window "$E2E_WID" "$1" 2>/dev/null || e2e_fail "screenshot failed"; }
# "r g b" of one pixel of a screenshot.
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
# How many pixels of a region (WxH+X+Y) have exactly the colour "r,g,b".
e2e_count_colour() {
  convert "$1" -crop "$2" +repage -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

# The program's standard output, line ends removed.
e2e_lines() { tr -d '\r' < "$E2E_OUT"; }
# Waits until a line equal to $1 has been printed.
e2e_wait_line() {
  for _ in $(seq 1 100); do
    e2e_lines | grep -qxF -- "$1" && return 0
    sleep 0.05
  done
  e2e_fail "the line '$1' was never printed"
}
e2e_alive() { kill -0 "$E2E_PID" 2>/dev/null; }
# Waits for the program to end and leaves its exit status in E2E_STATUS.
e2e_wait_exit() {
  for _ in $(seq 1 100); do
    if ! e2e_alive; then
      E2E_STATUS=0
      wait "$E2E_PID" 2>/dev/null || E2E_STATUS=$?
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the program did not exit"
}
