#!/usr/bin/env bash
# Editing on the real window: a slot switched on with its enable box ("1" on standard output and
# its curve), a new expression reaching the curve only with Enter, a character outside the
# expression set typed and removed, a parameter slider moved with the arrow keys moving the curve
# that uses it, and a slot switched off ("0", its curve gone).
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/shot.png"
E2E_TOLERANCE=0  # a curve's samples are plotted in exactly its slot's colour
SLOT0=${E2E_SLOT_COLOURS[0]}
SLOT5=${E2E_SLOT_COLOURS[5]}

# Window pixels of slot i's widgets (the inside of its expression box) and of the button of
# parameter row j's slider, at its left end while the parameter is at its minimum.
click_enable() { e2e_click_enable "$1"; }
click_expr_end() { e2e_click_behind "${E2E_EXPR[$1]}"; }
expr_box() { e2e_area "${E2E_EXPR[$1]}"; echo "$((E2E_AW - 4))x$((E2E_AH - 2))+$((E2E_AX + 2))+$((E2E_AY + 2))"; }
slider_button() { e2e_area "${E2E_SLIDER[$1]}"; echo "$((E2E_AX + 4)) $((E2E_AY + 8))"; }
park_pointer() { e2e_move $((E2E_PX + 490)) $((E2E_PY + 440)); }

# Pixels of exactly the colour $2 on plot row $1.
on_row() { e2e_count_colour "$shot" "500x1+0+$1" "$2"; }
# Where y = x is drawn: column c samples x = 0.02*c - 5 at the default view, drawn at row
# 250 - 50*y, so the diagonal runs through (c, 500 - c).
diagonal_drawn() { e2e_colours_near "$shot" "104,396,$SLOT0" "380,120,$SLOT0" >/dev/null; }
# Slot 0 as a horizontal line on row 225: nearly all of that row, and nothing off rows 224 to 226.
line_at_225() {
  mapfile -t n < <(e2e_count_colours "$shot" "500x1+0+225:$SLOT0" "500x500+0+0:$SLOT0" "500x3+0+224:$SLOT0")
  [ "${n[0]}" -ge 450 ] && [ "${n[1]}" -eq "${n[2]}" ]
}

# --- Switching slot 0 on prints "1" and draws its default text "x".
e2e_shot "$shot"
[ "$(e2e_count_colour "$shot" 500x500+0+0 "$SLOT0")" -eq 0 ] || e2e_fail "slot 0 drawn before it is on"
click_enable 0
e2e_wait_lines 1
[ "$(e2e_lines)" = 1 ] || e2e_fail "switching slot 0 on printed '$(e2e_lines)', not 1"
e2e_shot_until "$shot" diagonal_drawn || e2e_fail "slot 0's curve y = x is not drawn"

# --- A new text reaches the curve only with Enter: "x" becomes "0.5", a line at row 225.
click_expr_end 0
e2e_key End BackSpace
e2e_type "0.5"
e2e_frames
e2e_shot "$shot"
diagonal_drawn || e2e_fail "the curve changed before Enter"
e2e_key Return
e2e_shot_until "$shot" line_at_225 ||
  e2e_fail "after '0.5' and Enter: ${n[0]} pixels of slot 0 on row 225, $((n[1] - n[2])) off rows 224 to 226"

# --- Characters outside the expression set vanish; the box looks as before they were typed.
box=$(expr_box 0)
e2e_shot "$E2E_TMP/box_before.png"
box_as_before() { [ "$(e2e_diff_count "$shot" "$E2E_TMP/box_before.png" "$box")" -eq 0 ]; }
for ch in "#" "=" "!" "&" "\$"; do
  e2e_type "$ch"
  e2e_shot_until "$shot" box_as_before || e2e_fail "'$ch' typed into slot 0's box did not vanish"
done
# A character of the set typed the same way stays (so the box did take the keys above).
e2e_type "1"
box_changed() { ! box_as_before; }
e2e_shot_until "$shot" box_changed || e2e_fail "'1' typed into slot 0's box does not show"
e2e_key BackSpace
e2e_shot_until "$shot" box_as_before || e2e_fail "BackSpace did not remove the '1'"

# --- Slot 5, "(b*x)*Exp(1.0-b*x)", is 0 everywhere while b = 0: a line along row 250.
click_enable 5
e2e_wait_lines 2
[ "$(e2e_lines | tail -n 1)" = 1 ] || e2e_fail "switching slot 5 on printed '$(e2e_lines | tail -n 1)'"
flat_at_250() { [ "$(on_row 250 "$SLOT5")" -ge 450 ]; }
e2e_shot_until "$shot" flat_at_250 || e2e_fail "slot 5 is not a line on row 250 while b = 0"

# The slider of b takes the focus when its button is clicked (which leaves its value); each
# Right press is one step of 1/1000 of Max - Min = 1.
read -r sx sy <<< "$(slider_button 1)"
e2e_click "$sx" "$sy"
park_pointer
steps=50
xdotool key --repeat "$steps" --delay 20 Right
# Where the curve for b = steps/1000 must pass, at a few columns.
mapfile -t moved < <(awk -v n="$steps" -v rgb="$SLOT5" 'BEGIN {
  b = n / 1000
  for (c = 25; c < 500; c += 75) {
    x = 0.02 * c - 5; y = (b * x) * exp(1.0 - b * x)
    printf "%d,%d,%s\n", c, int(250 - 50 * y + 1000.5) - 1000, rgb
  } }')
curve_moved() { e2e_colours_near "$shot" "${moved[@]}" >/dev/null && [ "$(on_row 250 "$SLOT5")" -lt 20 ]; }
e2e_shot_until "$shot" curve_moved || e2e_fail "after $steps steps of b, slot 5 is not at" \
  "$(e2e_colours_near "$shot" "${moved[@]}" | tr '\n' ' ')(row 250 has $(on_row 250 "$SLOT5") of its pixels)"
# Left brings it back to b = 0.
xdotool key --repeat "$steps" --delay 20 Left
e2e_shot_until "$shot" flat_at_250 || e2e_fail "slot 5 did not return to row 250 after $steps Left presses"

# --- Switching slot 5 off prints "0" and removes its curve; slot 0's line stays.
click_enable 5
e2e_wait_lines 3
[ "$(e2e_lines | tr '\n' ' ')" = "1 1 0 " ] || e2e_fail "output is '$(e2e_lines | tr '\n' ' ')', not 1 1 0"
park_pointer
slot5_gone() { [ "$(e2e_count_colour "$shot" 500x500+0+0 "$SLOT5")" -eq 0 ]; }
e2e_shot_until "$shot" slot5_gone || e2e_fail "slot 5 is still drawn after it was switched off"
line_at_225 || e2e_fail "slot 0's line at row 225 went away with slot 5"
echo "editing: ok"
