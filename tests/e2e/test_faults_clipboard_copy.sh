#!/usr/bin/env bash
# The program as the owner of a clipboard text far larger than one X request: 20 MB pasted into
# an expression box, selected whole and copied with Ctrl+C. The copy prints the whole text, other
# programs read it whole (it goes to them in pieces), a reader that stops half-way keeps no frame
# from being drawn while another reads the whole, and pasting it back gives the box the same text.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
reader_bin=${E2E_STALLING_READER:?the stalling clipboard reader is built by CMake (E2E_STALLING_READER)}

# slot 1's expression box: slot 0, switched on below, keeps its own text
e2e_area "${E2E_EXPR[1]}"; box_x=$((E2E_AX + E2E_AW - 10)) box_y=$((E2E_AY + E2E_AH / 2))
big=$E2E_TMP/big
# 20 MB of characters an expression box keeps, with no blank at either end.
awk 'BEGIN { for (i = 0; i < 1333333; ++i) printf "x*1.5+sin(x)/2+"; printf "x*1.5" }' > "$big"

# Lines of 20 MB are waited for by the output's size and its last byte, and read once, from the
# end.
size() { stat -c %s "$E2E_OUT"; }
# More than $1 bytes, ending with a line end: a line has been printed whole.
printed_after() { e2e_alive || e2e_fail "the program ended"; [ "$(size)" -gt "$1" ] && [ -z "$(tail -c 1 "$E2E_OUT")" ]; }
# Runs the command after $1 and waits until the program has printed a line; fails unless that
# is $1 followed by the 20 MB text.
prints_big() {
  local prefix=$1 before
  shift
  before=$(size)
  "$@"
  POLL_EVERY=0.1 e2e_poll 60 printed_after "$before" || e2e_fail "after $*, the program printed no line"
  { printf '%s' "$prefix"; cat "$big"; printf '\r\n'; } | cmp -s - <(tail -c +$((before + 1)) "$E2E_OUT") ||
    e2e_fail "after $*, the program printed $(( $(size) - before )) bytes, not '$prefix' and the 20000000 bytes"
}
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
  e2e_click_enable 0
  e2e_shot_until "$shot" curve_on || e2e_fail "$1: slot 0 was switched on but no curve shows"
  e2e_click_enable 0
  e2e_shot_until "$shot" curve_off || e2e_fail "$1: slot 0 was switched off but its curve stays"
}

# Pasted over the box's whole text.
xclip -quiet -i -selection clipboard < "$big" >/dev/null 2>&1 &
e2e_track $!
clip_served() { timeout 30 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$big"; }
POLL_EVERY=0.5 e2e_poll 30 clip_served || e2e_fail "xclip did not take the clipboard"
e2e_click "$box_x" "$box_y"
e2e_select shift+Home
prints_big "pasted Clip: " e2e_chord ctrl v

# Copied whole: printed whole, and offered whole to other programs.
e2e_select shift+Home
prints_big "Added Clip: " e2e_chord ctrl c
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
prints_big "pasted Clip: " e2e_chord ctrl v
e2e_select shift+Home
prints_big "Added Clip: " e2e_chord ctrl c

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, clipboard copy: ok"
