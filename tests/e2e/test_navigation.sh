#!/usr/bin/env bash
# Navigation on the real window: drag pans (and prints the new horizontal offset), the wheel and
# Up/Down zoom, R resets, Escape quits with status 0.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/shot.png"
# Brightness of one pixel column of the plot square, over rows 100..149 (away from labels).
column() { e2e_look "$shot" mean "1x50+$1+100"; }
has_axis() { [ "$(column "$1")" -ge 150 ]; }
axis_at() { has_axis "$1" || e2e_fail "no light axis at x $1 (brightness $(column "$1"))"; }
# After an input the program may need a few frames (a slow build, a loaded machine): look again
# until the axis is where it should be, or give up after a few seconds.
axis_comes_to() { e2e_shot_until "$shot" has_axis "$1" || axis_at "$1"; }
dark_at() { [ "$(column "$1")" -le 20 ] || e2e_fail "something drawn at x $1 (brightness $(column "$1"))"; }

e2e_shot "$shot"
axis_at 250
[ "$(column 300)" -ge 60 ] || e2e_fail "no grid line at x 300"
dark_at 275

# The read-out at the plot's top-left corner shows while the pointer is over the plot.
readout() { e2e_count_colour "$shot" 120x14+1+22 255,255,255; }
readout_shows() { [ "$(readout)" -gt 20 ]; }

# Drag 10 pixels to the right in small steps: the world moves with the pointer. A frame pans by
# the pointer's travel since the frame before, so each step waits for frames of its own however
# slowly they come (a sanitized build under load): the move to the start (from off the window) until
# a frame shows the read-out, the frame that sees the press (it prints the offset unchanged) before
# the first step, and two printed frames after the last step (the second one surely read it)
# before the release.
e2e_park
e2e_move 200 200
e2e_shot_until "$shot" readout_shows || e2e_fail "no read-out with the pointer over the plot"
printed=$(e2e_lines | wc -l)
xdotool mousedown 1
e2e_wait_more_lines "$printed"
first=$(e2e_lines | sed -n "$((printed + 1))p")
awk -v v="$first" 'BEGIN { exit !(v == 0) }' || e2e_fail "the press alone moved the view to '$first'"
for x in 202 204 206 208 210; do e2e_move "$x" 200; done
printed=$(e2e_lines | wc -l)
e2e_wait_more_lines $((printed + 1))
xdotool mouseup 1
last=$(e2e_lines | tail -n 1)
awk -v v="$last" 'BEGIN { exit !(v > 0.1999 && v < 0.2001) }' || e2e_fail "offset after the drag is '$last', not 0.2"
axis_comes_to 260
dark_at 250

# R resets the view.
e2e_key r
axis_comes_to 250

# The read-out goes when the pointer leaves the window (left of it, where the window reports no
# motion of its own).
e2e_move 100 100
e2e_shot_until "$shot" readout_shows || e2e_fail "no read-out with the pointer over the plot"
geometry=$(xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r wx wy <<<"$geometry"
for dx in 60 30 10 -10 -40; do xdotool mousemove $((wx + dx)) $((wy + 100)); sleep 0.05; done
readout_gone() { [ "$(readout)" -eq 0 ]; }
e2e_shot_until "$shot" readout_gone || e2e_fail "the read-out stays after the pointer left the window"

# One wheel notch toward the screen zooms in by 0.9: lines 55.6 pixels apart.
e2e_move 250 250
xdotool click 4
line_near_305() { [ "$(column 305)" -ge 30 ] || [ "$(column 306)" -ge 30 ]; }
e2e_shot_until "$shot" line_near_305 || e2e_fail "no grid line near x 305 after zooming in"
axis_at 250

# Holding Down zooms out: the lines close up until the step grows.
xdotool keydown Down; sleep 0.5; xdotool keyup Down  # held half a second, as a person would
e2e_frames
e2e_shot "$shot"
axis_at 250
e2e_key r

# Escape quits cleanly.
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "navigation: ok"
