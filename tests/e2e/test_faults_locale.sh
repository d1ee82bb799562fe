#!/usr/bin/env bash
# A user locale with a decimal comma (de_DE.UTF-8) changes no number the program shows: the same
# session (pans printing offsets, a slot switched on and off, the help box, which starts GTK, then
# more pans, the pointer read-out) prints the same numbers as in the C locale, and the read-out in
# the corner shows the same pixels.
source "$(dirname "$0")/lib.sh"
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "SKIPPED: the de_DE.UTF-8 locale is not installed (scripts/install-deps.sh makes it)" >&2
  exit 0
fi
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
trap e2e_cleanup EXIT
e2e_display

# One pan step: press, one pointer move, release. The press and the move each arrive in a frame
# of their own, so the offsets printed do not depend on how fast the frames come.
pan() {
  e2e_move_seen "$1" "$2"
  local printed
  printed=$(e2e_lines | wc -l)
  xdotool mousedown 1
  # The frame that sees the press prints the offset unchanged; only then the move, so that it
  # lands in a frame of its own however slowly the frames come.
  e2e_wait_more_lines "$printed"
  # Every frame with the button held prints the offset; the move changes it.
  local held
  held=$(e2e_lines | tail -n 1)
  moved() { [ "$(e2e_lines | tail -n 1)" != "$held" ]; }
  e2e_move "$3" "$4"
  e2e_poll 10 moved || e2e_fail "the offset stayed '$held' after the move to ($3, $4)"
  # The release gets frames of its own too (a press in the same frame would read as the button
  # still held): every press that follows waits for frames after its own pointer move.
  xdotool mouseup 1
}

# The locale is the program's only: the tools that watch it keep theirs.
session() {
  local name=$1 locale=$2
  LC_ALL=$locale LANG=$locale LANGUAGE=${locale%%_*} E2E_FRAME_NOTES=1 e2e_launch "$E2E_ROOT"
  tr '\0' '\n' < "/proc/$E2E_PID/environ" | grep -qxF "LC_ALL=$locale" || e2e_fail "$name: the program runs without LC_ALL=$locale"
  pan 200 200 213 207
  pan 100 300 37 211
  e2e_move_seen 546 11
  xdotool click 1
  e2e_wait_line 1
  # The help box: GTK starts now, and with it any locale switching it would do.
  local before
  before=$(e2e_windows)
  e2e_key F1
  e2e_wait_window "$before"
  local box=$E2E_FOUND
  e2e_wait_focus "$box"
  xdotool key Return
  e2e_wait_closed "$box"
  pan 300 100 311 133
  pan 50 450 400 20
  e2e_move_seen 546 11
  xdotool click 1
  e2e_wait_line 0
  e2e_move_seen 123 456
  e2e_shot "$E2E_TMP/$name.png"
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$name: exit status $E2E_STATUS"
  e2e_lines > "$E2E_TMP/$name.lines"
}

session c C
session de de_DE.UTF-8

grep -q ',' "$E2E_TMP/de.lines" && e2e_fail "a decimal comma was printed: $(grep ',' "$E2E_TMP/de.lines" | head -n 3)"
bad=$(grep -vxE '[01]|-?[0-9]+\.[0-9]*(e[-+][0-9]{3})?' "$E2E_TMP/de.lines" || true)
[ -z "$bad" ] || e2e_fail "lines that are not numbers as the C library writes them: $bad"
# The offset is printed in every frame the button is held over the plot, so how often a value
# repeats depends on the frame rate; the values and their order do not.
uniq "$E2E_TMP/c.lines" > "$E2E_TMP/c.values"
uniq "$E2E_TMP/de.lines" > "$E2E_TMP/de.values"
[ "$(wc -l < "$E2E_TMP/c.values")" -ge 8 ] || e2e_fail "too few values printed: $(tr '\n' ' ' < "$E2E_TMP/c.values")"
cmp -s "$E2E_TMP/c.values" "$E2E_TMP/de.values" ||
  e2e_fail "the German locale printed other values: C '$(tr '\n' ' ' < "$E2E_TMP/c.values")', de '$(tr '\n' ' ' < "$E2E_TMP/de.values")'"
# The frame-rate figure at (1, 1) reaches into the read-out's rows and changes from run to run.
[ "$(e2e_diff_count "$E2E_TMP/c.png" "$E2E_TMP/de.png" 200x22+0+9 "$E2E_RATE_CORNER")" -eq 0 ] ||
  e2e_fail "the read-out looks different in the German locale (E2E_KEEP=1 keeps both)"
echo "faults, locale: ok"
