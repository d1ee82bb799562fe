#!/usr/bin/env bash
# Segments whose far end lies thousands of millions of pixels away are drawn as their whole part
# inside the plot: the jump of `x>0 ? M : 0` at x = 0 for M from 1e8 to 1e30 and -1e12, and the
# pole of 1/x zoomed in 22 wheel notches (Scale about 0.49), where the segment across the pole has
# both ends far off.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/shot.png"

# Slot 0 (red) gets a new text.
set_slot0() {
  e2e_click_behind "${E2E_EXPR[0]}"
  e2e_key End
  xdotool key --repeat 30 --delay 10 BackSpace
  e2e_type "$1"
  e2e_key Return
}
# How many rows from $1 to $2 have a pixel of slot 0's red in columns 248 to 252. The grid's
# axis is grey there (red = green); the curve's pixels, antialiased or not, are far redder.
red_rows() { e2e_look "$shot" red-rows "5x$(($2 - $1 + 1))+248+$1" 40; }
edge_rows() {  # first last: succeeds when every row between them is red
  [ "$(red_rows "$1" "$2")" -eq $(($2 - $1 + 1)) ]
}

set_slot0 "x>0 ? 1 : 0"
e2e_click_enable 0
e2e_wait_lines 1
e2e_park
# The jump at x = 0 rises from row 250 (value 0) to the top of the plot, or falls to its bottom
# for a negative value.
for value in 1e8 1e9 1e12 1e20 1e30 -1e12; do
  set_slot0 "x>0 ? $value : 0"
  e2e_park
  if [ "${value#-}" = "$value" ]; then first=0 last=249; else first=251 last=499; fi
  e2e_shot_until "$shot" edge_rows "$first" "$last" ||
    e2e_fail "x>0 ? $value : 0: the edge at x = 0 covers $(red_rows "$first" "$last") of rows $first to $last"
done

# 1/x, zoomed in about the centre: the segment across the pole spans the whole plot height.
set_slot0 "1/x"
e2e_move 250 250
for _ in $(seq 1 22); do xdotool click 4; sleep 0.03; done
e2e_park
e2e_shot_until "$shot" edge_rows 0 499 ||
  e2e_fail "1/x after 22 notches: the pole segment covers $(red_rows 0 499) of the 500 rows"
e2e_alive || e2e_fail "the program died"
echo "steep segments: ok"
