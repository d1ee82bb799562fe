#!/usr/bin/env bash
# The picture kept between frames stays true. Each frame draws again only what changed, over what
# the frames before left in the window, clearing only where they drew; whatever one of them failed
# to clear or redraw would stay on screen. So after the plot is dragged, zoomed and reset, a slot
# switched off and on again, and another window laid over it and taken away, the window must show
# exactly what it showed before (the frame-rate figure aside).
source "$(dirname "$0")/lib.sh"
E2E_FRAME_NOTES=1 e2e_begin "$1"

before="$E2E_TMP/before.png" shot="$E2E_TMP/shot.png"
click_enable() { e2e_click_enable "$1"; }

# Pixels that differ between two screenshots, the frame-rate figure's corner left out.
differing() { e2e_diff_count "$1" "$2" 1000x500+0+0 "$E2E_RATE_CORNER"; }
as_before() { [ "$(differing "$before" "$shot")" = 0 ]; }
# A click in the plot takes the focus from the widget clicked last, whose frame shows it. A press
# pans from where the previous frame saw the pointer, so the move into the plot is seen first (a
# hand gets there through many frames; xdotool jumps).
unfocus() { e2e_move_seen 300 150; xdotool click 1; }
back_as_before() {
  unfocus
  e2e_park
  e2e_shot_until "$shot" as_before ||
    e2e_fail "$1: $(differing "$before" "$shot") pixels differ from the picture before (E2E_KEEP=1 keeps both)"
}

for slot in 0 1 2 3 4 5 6 7 8 9; do
  click_enable "$slot"
  e2e_wait_lines $((slot + 1))
done
unfocus
e2e_park
e2e_frames
e2e_shot "$before"

# Dragged about (each move prints the new offset), zoomed in and out with the wheel, reset.
e2e_move_seen 200 200
printed=$(e2e_lines | wc -l)
xdotool mousedown 1
e2e_wait_more_lines "$printed"  # the frame that sees the press prints the offset unchanged
for x in 215 240 270 250 230 205 180; do
  printed=$(e2e_lines | wc -l)
  e2e_move "$x" 210
  e2e_wait_more_lines "$printed"
done
xdotool mouseup 1
e2e_frames  # the release in a frame of its own, before the pointer moves on
# Not where unfocus moves it next: a move to where the pointer already is makes no event, and no
# frame would show it.
e2e_move 320 170
for wheel in 4 4 5 4 5 5 5; do
  xdotool click "$wheel"
  sleep 0.1
done
e2e_key r
back_as_before "after dragging, zooming and resetting the view"

# A slot switched off (its curve cleared away) and on again.
printed=$(e2e_lines | wc -l)
click_enable 3
e2e_wait_lines $((printed + 1))
[ "$(e2e_lines | tail -n 1)" = 0 ] || e2e_fail "switching slot 3 off printed '$(e2e_lines | tail -n 1)'"
e2e_park
slot3_gone() { [ "$(e2e_count_colour "$shot" 500x500+0+0 "${E2E_SLOT_COLOURS[3]}")" -eq 0 ]; }
e2e_shot_until "$shot" slot3_gone || e2e_fail "slot 3's curve stayed after it was switched off"
click_enable 3
e2e_wait_lines $((printed + 2))
back_as_before "after switching slot 3 off and on"

# Another program's window laid over the plot and the panel, then taken away: the server leaves
# what that window showed until the program draws the uncovered part again.
geometry=$(xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r wx wy <<<"$geometry"
windows=$(e2e_windows)
xmessage -geometry 500x300+$((wx + 250))+$((wy + 100)) "covering the plot" 2>/dev/null &
covering=$!
e2e_track "$covering"
e2e_wait_window "$windows" '^xmessage$' "the covering window"
cover=$E2E_FOUND
e2e_frames  # the covering window drawn over the program's
kill "$covering"
e2e_wait_closed "$cover"
back_as_before "after another window covered it"

e2e_key Escape
e2e_wait_exit
