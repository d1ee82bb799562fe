#!/usr/bin/env bash
# Ctrl+P through the real GTK save dialog: a new file, a file replaced after the dialog's
# confirmation (and kept when the confirmation is refused), names the program must refuse, and a
# cancelled dialog. A saved file must be a 500x500 8-bit RGBA PNG holding exactly the plot square
# as it is on screen, without the frame-rate figure drawn over it later in the frame.
source "$(dirname "$0")/lib.sh"

# The dialog opens in the folder of the path the program was started by: starting it through a
# link in a private folder makes the bare file names typed below land there.
out=$(mktemp -d /tmp/curvemill-export.XXXXXX)
trap 'rm -rf "$out"' EXIT
ln -s "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" "$out/curvemill"
e2e_begin "$out/curvemill"
trap 'e2e_cleanup; [ -n "${E2E_KEEP:-}" ] || rm -rf "$out"' EXIT

# Curves in colour, so that a swapped channel order shows in the comparison: slot i's enable box
# is at (41, 6 + 30 i) in the panel, its expression box at (65, 4 + 30 i), 400 wide.
# One box at a time: on a slow frame a click is read where the pointer is by then.
on=0
for slot in 0 3 8; do
  e2e_click_enable "$slot"
  on=$((on + 1))
  e2e_wait_count 1 "$on"
done
# Expression box 1 keeps the keyboard focus throughout: a dialog must neither take it away nor
# let the keys typed into it reach the box. Clicked behind its text: the cursor at the end.
e2e_click_behind "${E2E_EXPR[1]}"
# No pointer over the plot square, or the coordinate read-out would be drawn there; and none
# over the window, so that keys reach the program after a dialog only if it takes the focus back.
e2e_park

saved() { e2e_count Saved; }

open_dialog() {
  e2e_chord ctrl p
  e2e_wait_window "" '^Save Image$' "the save dialog"
  dialog=$E2E_FOUND
  e2e_wait_focus "$dialog"
}
enter_name() { e2e_dialog_name "$1"; }

# Width, height, bit depth, colour type and interlace method from the IHDR chunk, then the zlib
# level class (FLEVEL) of the first IDAT chunk: 1 stands for levels 2 to 5, 2 for the default 6.
png_facts() {
  local f=$1 at=8 len type flg
  echo -n "$(od -An -tu4 --endian=big -j16 -N8 "$f" | xargs) "
  echo -n "$(od -An -tu1 -j24 -N5 "$f" | awk '{print $1, $2, $5}') "
  for _ in $(seq 1 50); do
    len=$(od -An -tu4 --endian=big -j$at -N4 "$f" | tr -d ' ')
    type=$(od -An -c -j$((at + 4)) -N4 "$f" | tr -d ' ')
    [ -n "$len" ] || break
    if [ "$type" = IDAT ]; then
      flg=$(od -An -tu1 -j$((at + 9)) -N1 "$f" | tr -d ' ')
      echo $((flg >> 6))
      return
    fi
    at=$((at + 12 + len))
  done
  echo "no-IDAT"
}

# The frame-rate figure is drawn at (1, 1) after the capture, and it changes from frame to frame:
# its corner is left out of the comparison (the colours only: the file's alpha is checked above).
differing_pixels() { e2e_diff_count "$1" "$2" 500x500+0+0 "$E2E_RATE_CORNER"; }

# The file must be the plot square that is on screen now.
check_saved() {
  local png=$1 shot="$E2E_TMP/screen.png" facts diff
  [ -f "$png" ] || e2e_fail "$png was not written"
  facts=$(png_facts "$png")
  [ "$facts" = "500 500 8 6 0 1" ] ||
    e2e_fail "$png: width height depth colour-type interlace level-class are '$facts', not '500 500 8 6 0 1'"
  # The dialog lay over the window: the program paints it again within some frames (on a loaded
  # machine a frame can take long).
  matches_file() { diff=$(differing_pixels "$png" "$shot"); [ "$diff" = 0 ]; }
  e2e_shot_until "$shot" matches_file || e2e_fail "$png differs from the screen in $diff pixels (E2E_KEEP=1 keeps both)"
  [ "$(e2e_curve_row "$png" 328)" != none ] || e2e_fail "$png shows no curve"
  [ "$(e2e_count_colour "$png" "$E2E_RATE_CORNER" 255,255,255)" -eq 0 ] ||
    e2e_fail "$png contains the frame-rate figure"
  [ "$(e2e_count_colour "$shot" "$E2E_RATE_CORNER" 255,255,255)" -gt 0 ] ||
    e2e_fail "no frame-rate figure on screen: the comparison ignored the wrong corner"
}

e2e_checkpoint 'x*x'

# A new file.
open_dialog
enter_name plot.png
xdotool key Return
e2e_wait_count Saved 1
e2e_wait_closed "$dialog"
check_saved "$out/plot.png"
e2e_checkpoint 'x*x'

# An existing file: the dialog asks first. Refusing keeps the file and returns to the chooser;
# accepting replaces it.
printf 'not a picture' > "$out/old.png"
open_dialog
enter_name old.png
before=$(e2e_windows)
xdotool key Return
e2e_wait_window "$before" "" "the question before replacing old.png"
confirmation=$E2E_FOUND
xdotool key Escape
e2e_wait_closed "$confirmation"
e2e_windows | grep -qxF "$dialog" || e2e_fail "refusing to replace closed the save dialog"
[ "$(cat "$out/old.png")" = "not a picture" ] || e2e_fail "old.png changed before the replacement was confirmed"
[ "$(saved)" -eq 1 ] || e2e_fail "Saved printed before the replacement was confirmed"
xdotool key Return
e2e_wait_window "$before" "" "the question before replacing old.png, asked again"
xdotool key Return
e2e_wait_count Saved 2
e2e_wait_closed "$dialog"
check_saved "$out/old.png"
e2e_checkpoint 'x*x'

# Names whose extension is not exactly "png": nothing written, nothing printed.
for name in x.PNG y.png.old; do
  open_dialog
  enter_name "$name"
  xdotool key Return
  e2e_wait_closed "$dialog"
  e2e_checkpoint 'x*x'
  [ "$(saved)" -eq 2 ] || e2e_fail "Saved printed for $name"
  [ ! -e "$out/$name" ] || e2e_fail "$name was written"
done

# Escape cancels, with a name already typed.
open_dialog
enter_name cancelled.png
xdotool key Escape
e2e_wait_closed "$dialog"
e2e_checkpoint 'x*x'
[ "$(saved)" -eq 2 ] || e2e_fail "Saved printed after a cancel"

# Nothing else was written: no refused file, no temporary file left behind.
files=$(cd "$out" && ls -A | xargs)
[ "$files" = "curvemill old.png plot.png" ] || e2e_fail "the folder holds '$files'"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "export: ok"
