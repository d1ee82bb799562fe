#!/usr/bin/env bash
# Curves on the real window: every slot switched on with its enable box draws its default
# expression in its own colour where the plot mapping puts it, later slots over earlier ones; a
# broken text in slot 3 shows its error and hides slots 3 to 9 until it is mended; a slot that
# calls itself shows an error and the program goes on.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/shot.png"
E2E_TOLERANCE=0

# One spot per slot at the default view (Scale 5, no offset): a column and the slot's default
# expression written for awk. Column c samples x = 0.004*5*c - 5 and a value y is drawn at row
# 250 - 250*y/5; lines go through pixel centres and end on a plotted pixel, so the sample's own
# pixel carries exactly the slot's colour (E2E_TOLERANCE 0), within a pixel or two of the spot.
# The columns are where the curve is alone (no other default curve within five rows), except
# slot 7's, which lies exactly on slot 0's line there and must be drawn over it.
SPOTS=(
  "0 104 x"
  "1 230 x*x"
  "2 322 sqrt(x)"
  "3 209 exp(-x*x*2)/1"
  "4 218 1-tanh(x*x*3)"
  "5 217 (b*x)*exp(1.0-b*x)"
  "6 314 (0.121808*x + 2.47731/(x + 2.86611/x))"
  "7 210 (abs(((0.5)+(x*(0.5))))-abs(((0.5)-(x*(0.5)))))"
  "8 163 0.5*sin(x*4)/x"
  "9 422 atan(f1(x)*4)/x/1.608"
)
# Each slot's spot as "x,y,r,g,b", worked out once.
SPOT=()
for entry in "${SPOTS[@]}"; do
  read -r slot column expr <<< "$entry"
  expr=${expr//f1(x)/(x*x)}
  row=$(awk -v c="$column" "function abs(v) { return v < 0 ? -v : v }
    function tanh(v) { return (exp(2 * v) - 1) / (exp(2 * v) + 1) }
    function atan(v) { return atan2(v, 1) }
    BEGIN { b = 0; x = 0.004 * 5 * c - 5; y = $expr; printf \"%d\\n\", int(250 - 250 * y / 5 + 1000.5) - 1000 }")
  SPOT[slot]="$column,$row,${E2E_SLOT_COLOURS[$slot]}"
done
# Succeeds when each slot given has its curve at its spot (one screenshot analysis for all).
curves_at_spots() {
  local specs=() slot missing
  for slot in "$@"; do specs+=("${SPOT[$slot]}"); done
  missing=$(e2e_colours_near "$shot" "${specs[@]}") && return 0
  echo "$missing" > "$E2E_TMP/missing"
  return 1
}
missing_spots() { tr '\n' ' ' < "$E2E_TMP/missing"; }
# The slots whose colour appears anywhere in the plot square of the last screenshot.
slots_in_plot() {
  local colours slot
  colours=$(e2e_colours_in "$shot" 500x500+0+0)
  for slot in 0 1 2 3 4 5 6 7 8 9; do
    grep -qxF "${E2E_SLOT_COLOURS[$slot]}" <<< "$colours" && printf '%s ' "$slot"
  done
  echo
}

# Slot i's widgets: its enable box, the end of its expression box.
click_enable() { e2e_click_enable "$1"; }
click_expr_end() { e2e_click_behind "${E2E_EXPR[$1]}"; }
park_pointer() { e2e_move $((E2E_PX + 490)) $((E2E_PY + 440)); }

# The error box's inside, and whether it shows any text (white).
ERROR_BOX=$(e2e_grown "$E2E_ERROR_BOX" -2)
error_shown() { [ "$(e2e_count_colour "$shot" "$ERROR_BOX" 255,255,255)" -gt 0 ]; }
error_empty() { ! error_shown; }
# The error text starts with "f" and the slot's digit: its first two characters look exactly like
# the first two of the slot's label "f<i>(x)" (same font), compared as shapes: which pixels of
# their bounding boxes are white in the one and of the slot's colour in the other. The panel font
# is fixed-width, 6 pixels a character; the label stands one pixel into the panel, level with the
# slot's enable box.
error_names_slot() {
  local slot=$1 two=12 shapes
  e2e_area "${E2E_ENABLE[$slot]}"
  local label="${two}x14+$((E2E_PX + 1))+$E2E_AY"
  e2e_area "$E2E_ERROR_BOX"
  mapfile -t shapes < <(e2e_look "$shot" shape "${two}x20+$((E2E_AX + 4))+$E2E_AY:255,255,255" \
    shape "$label:${E2E_SLOT_COLOURS[$slot]}")
  [ "${shapes[0]}" != none ] && [ "${shapes[0]}" = "${shapes[1]}" ]
}

# --- Every slot on, one after another; each newest curve is drawn over the ones before it.
e2e_shot "$shot"
[ -z "$(slots_in_plot | tr -d ' ')" ] || e2e_fail "slot colours in the plot before any slot is on: $(slots_in_plot)"
for slot in 0 1 2 3 4 5 6 7 8 9; do
  click_enable "$slot"
  e2e_wait_lines $((slot + 1))
  [ "$(e2e_lines | tail -n 1)" = 1 ] || e2e_fail "switching slot $slot on printed '$(e2e_lines | tail -n 1)'"
  e2e_shot_until "$shot" curves_at_spots "$slot" ||
    e2e_fail "slot $slot's curve is not at ${SPOT[$slot]%,*,*,*} in its colour ${SPOT[$slot]#*,*,}"
done
[ "$(e2e_lines | tr '\n' ' ')" = "1 1 1 1 1 1 1 1 1 1 " ] || e2e_fail "output is not ten lines of 1"

# All ten together: each spot still shows its own slot, and slot 7 hides slot 0 where they meet.
park_pointer
e2e_shot "$shot"
curves_at_spots 0 1 2 3 4 5 6 7 8 9 || e2e_fail "with all slots on, curves missing at (x,y,colour): $(missing_spots)"
IFS=, read -r c r _ <<< "${SPOT[7]}"
e2e_colour_near "$shot" "$c" "$r" "${E2E_SLOT_COLOURS[0]}" 1 &&
  e2e_fail "slot 0 shows at ($c, $r) where slot 7 is drawn over it"
error_empty || e2e_fail "the error box shows text while every slot is valid"

# --- A broken text in slot 3: its error, and slots 3 to 9 gone while 0 to 2 stay.
click_expr_end 3
e2e_key End
xdotool key --repeat 20 --delay 20 BackSpace
e2e_type "sin("
e2e_key Return
e2e_shot_until "$shot" error_shown || e2e_fail "no error shown for slot 3's text 'sin('"
error_names_slot 3 || e2e_fail "the error text does not start with f3"
curves_at_spots 0 1 2 || e2e_fail "slots before slot 3 vanished with its error: $(missing_spots)"
[ "$(slots_in_plot)" = "0 1 2 " ] || e2e_fail "while slot 3 fails the plot shows slots $(slots_in_plot), not 0 1 2"

# Mended (the box kept the focus after Enter): every curve is back and the box is empty.
xdotool key --repeat 4 --delay 20 BackSpace
e2e_type "exp(-x*x*2)/1"
e2e_key Return
e2e_shot_until "$shot" error_empty || e2e_fail "the error stays after slot 3 is mended"
curves_at_spots 0 1 2 3 4 5 6 7 8 9 || e2e_fail "curves not back after slot 3 was mended: $(missing_spots)"

# --- Slot 0 calling itself: an error naming f0, nothing drawn, and the program lives on.
click_expr_end 0
e2e_key End BackSpace
e2e_type "f0(x)"
e2e_key Return
e2e_shot_until "$shot" error_shown || e2e_fail "no error shown for 'f0(x)' in slot 0"
e2e_alive || e2e_fail "the program died on a slot calling itself"
error_names_slot 0 || e2e_fail "the error text does not start with f0"
[ -z "$(slots_in_plot | tr -d ' ')" ] || e2e_fail "slots $(slots_in_plot) are drawn while slot 0 fails"
xdotool key --repeat 5 --delay 20 BackSpace
e2e_type "x"
e2e_key Return
e2e_shot_until "$shot" error_empty || e2e_fail "the error stays after slot 0 is mended"
curves_at_spots 0 1 2 3 4 5 6 7 8 9 || e2e_fail "curves not back after slot 0 was mended: $(missing_spots)"
e2e_alive || e2e_fail "the program died"
echo "curves: ok"
