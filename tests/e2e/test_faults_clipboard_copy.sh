#!/usr/bin/env bash
# The program as the owner of a clipboard text far larger than one X request: 20 MB pasted into
# an expression box, selected whole and copied with Ctrl+C. The copy prints the whole text, other
# programs read it whole (it goes to them in pieces), a reader that stops half-way keeps no frame
# from being drawn while another reads the whole, and pasting it back gives the box the same text.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
reader_bin=${E2E_STALLING_READER:?the stalling clipboard reader is built by CMake (E2E_STALLING_READER)}

box_x=950 box_y=43  # slot 1's expression box: slot 0, switched on below, keeps its own text
big=$E2E_TMP/big
# 20 MB of characters an expression box keeps, with no blank at either end.
awk 'BEGIN { for (i = 0; i < 1333333; ++i) printf "x*1.5+sin(x)/2+"; printf "x*1.5" }' > "$big"

# Lines of 20 MB: looked at with grep, a few times a second, never read into the shell.
count() { grep -ac "^$1" "$E2E_OUT" || true; }
more_than() { e2e_alive || e2e_fail "the program ended"; [ "$(count "$1")" -gt "$2" ]; }
wait_more() { POLL_EVERY=0.2 e2e_poll 60 more_than "$1" "$2" || e2e_fail "no new '$1' line"; }
# The text of the last line starting with $1, into the file $2.
last_line() { grep -a "^$1" "$E2E_OUT" | tail -n 1 | tr -d '\r' | tail -c +$(( ${#1} + 1 )) | head -c -1 > "$2"; }
# The clipboard as another program reads it, compared with the big text.
clipboard_is_big() {
  timeout 30 xclip -o -selection clipboard > "$E2E_TMP/read-$1" 2>/dev/null ||
    e2e_fail "$1: xclip could not read the clipboard ($(stat -c %s "$E2E_TMP/read-$1") bytes)"
  cmp -s "$E2E_TMP/read-$1" "$big" ||
    e2e_fail "$1: xclip read $(stat -c %s "$E2E_TMP/read-$1") bytes, not the 20000000 copied"
}
shot=$E2E_TMP/shot.png
curve_on() { [ "$(e2e_curve_row "$shot" 400)" != none ]; }
curve_off() { [ "$(e2e_curve_row "$shot" 400)" = none ]; }
toggle_twice() {
  e2e_click 546 11
  e2e_shot_until "$shot" curve_on || e2e_fail "$1: slot 0 was switched on but no curve shows"
  e2e_click 546 11
  e2e_shot_until "$shot" curve_off || e2e_fail "$1: slot 0 was switched off but its curve stays"
}

# Pasted over the box's whole text.
xclip -quiet -i -selection clipboard < "$big" >/dev/null 2>&1 &
e2e_track $!
clip_served() { timeout 30 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$big"; }
e2e_poll 30 clip_served || e2e_fail "xclip did not take the clipboard"
e2e_click "$box_x" "$box_y"
e2e_select shift+Home
e2e_chord ctrl v
wait_more "pasted Clip: " 0

# Copied whole: printed whole, and offered whole to other programs.
e2e_select shift+Home
e2e_chord ctrl c
wait_more "Added Clip: " 0
last_line "Added Clip: " "$E2E_TMP/copied"
cmp -s "$E2E_TMP/copied" "$big" ||
  e2e_fail "Ctrl+C printed $(stat -c %s "$E2E_TMP/copied") bytes, not the 20000000 selected"
clipboard_is_big "the first reader"

# A reader that takes the first piece and stops: frames go on, and another reads the whole
# meanwhile, also while slot 0 is switched on and off.
"$reader_bin" > "$E2E_TMP/stalled" 2>&1 &
reader=$!
e2e_track "$reader"
stalled() { grep -q '^stalled after [0-9]* bytes$' "$E2E_TMP/stalled"; }
e2e_poll 10 stalled || e2e_fail "the stalling reader got no piece: $(cat "$E2E_TMP/stalled")"
toggle_twice "a reader stalled"
clipboard_is_big "a reader beside the stalled one" &
beside=$!
toggle_twice "a reader reading"
wait "$beside" || exit 1
{ kill "$reader" && wait "$reader"; } 2>/dev/null || true

# Pasted back over the whole text, the box holds the same text.
e2e_click "$box_x" "$box_y"
e2e_select shift+Home
e2e_chord ctrl v
wait_more "pasted Clip: " 1
e2e_select shift+Home
e2e_chord ctrl c
wait_more "Added Clip: " 1
last_line "Added Clip: " "$E2E_TMP/copied-again"
cmp -s "$E2E_TMP/copied-again" "$big" ||
  e2e_fail "after pasting its own copy back, the box holds $(stat -c %s "$E2E_TMP/copied-again") bytes"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, clipboard copy: ok"
