#!/usr/bin/env bash
# Ctrl+V and Ctrl+C between an expression box and another program (xclip) through the display's
# CLIPBOARD selection. Every Ctrl+V pastes, the first of a run too; a paste is cleaned of
# characters outside the expression set but printed as it came, and it is not committed until
# Enter.
source "$(dirname "$0")/lib.sh"
E2E_FRAME_NOTES=1 e2e_begin "$1"

shot="$E2E_TMP/shot.png"
# Expression box 3, whose curve shows what the slot holds.
# The program runs Control chords before the frame's keys reach the box, so a selection (or the
# lack of one) is seen drawn before Control goes down.
select_all() { e2e_select shift+Home; }
# Copies the box's selection and checks both the printed line and what another program reads.
copy_expect() {
  local before
  before=$(e2e_count "Added Clip: $1")
  e2e_chord ctrl c
  e2e_wait_count "Added Clip: $1" $((before + 1))
  [ "$(e2e_clip_get)" = "$1" ] || e2e_fail "xclip reads '$(e2e_clip_get)' after copying '$1'"
}
# Whether the curve in column $1 of the last screenshot is at row $2, give or take two pixels
# ("none": no curve there).
curve_near() {
  awk -v r="$(e2e_curve_row "$shot" "$1")" -v e="$2" 'BEGIN {
    exit !(r == e || (r != "none" && e != "none" && r - e <= 2 && e - r <= 2)) }'
}
# Waits for the curve of slot 3 (the only one on) to be there.
curve_at() {
  e2e_shot_until "$shot" curve_near "$1" "$2" ||
    e2e_fail "$3: the curve at column $1 is at row $(e2e_curve_row "$shot" "$1"), not $2"
}

e2e_clip_put 'sin(x)'
e2e_click_enable 3 # slot 3 on: exp(-x*x*2)/1, near 0 at x = +-1.56
e2e_wait_line 1
e2e_click_behind "${E2E_EXPR[3]}"
select_all

# The first Ctrl+V of the run pastes over the selection, once.
e2e_chord ctrl v
e2e_wait_line "pasted Clip: sin(x)"
[ "$(e2e_lines | tr '\n' ' ')" = "1 pasted Clip: sin(x) " ] ||
  e2e_fail "the first Ctrl+V printed '$(e2e_lines | tr '\n' ' ')', not one paste"
# Not committed yet: once the window is at rest the slot still draws its old expression.
e2e_frames
e2e_shot "$shot"
curve_near 328 249.6 || e2e_fail "the paste was committed without Enter"
e2e_key Return
curve_at 328 200 "sin(x) at x = 1.56"
curve_at 172 300 "sin(x) at x = -1.56"
select_all
copy_expect 'sin(x)'
[ "$(e2e_count "pasted Clip: sin(x)")" -eq 1 ] || e2e_fail "more than one paste"

# Copying part of the text, then nothing: an empty selection empties the clipboard.
e2e_select shift+Left shift+Left shift+Left
copy_expect '(x)'
e2e_deselect
copy_expect ''

# A paste from another program: how the box is prepared (select_all or e2e_deselect), the
# clipboard text, the box's text afterwards (read back with Ctrl+C), and where the curve then is
# at column 328 ("none" when the text does not parse). The printed line shows the text unchanged, over several lines if need
# be. Enter right after the paste commits the box as the paste left it: any other key would clean
# the box's text itself.
paste_case() {
  local lines_before want got
  e2e_clip_put "$2"
  "$1"
  lines_before=$(e2e_lines | wc -l)
  e2e_chord ctrl v
  want=$(printf 'pasted Clip: %s' "$2")
  printed_since() { got=$(e2e_lines | tail -n +$((lines_before + 1))); [ "$got" = "$want" ]; }
  e2e_poll 5 printed_since || e2e_fail "pasting '$2' printed '$got'"
  e2e_key Return
  curve_at 328 "$4" "after pasting '$2'"
  select_all
  copy_expect "$3"
}
# "=", "#", "!", line breaks and non-ASCII characters are not expression characters.
paste_case select_all 'x=#1' 'x1' none
paste_case select_all 'sin(x)·π' 'sin(x)' 200
paste_case e2e_deselect $'\n+0.5*x!' 'sin(x)+0.5*x' 161

# Ctrl+C with a Min box focused: the clipboard is emptied all the same, and nothing is printed.
e2e_clip_put 'x*x'
lines_before=$(e2e_lines | wc -l)
e2e_area "${E2E_MIN[0]}"
e2e_click_seen $((E2E_AX + E2E_AW / 2)) $((E2E_AY + E2E_AH / 2))
e2e_chord ctrl c
e2e_poll 3 e2e_clip_is '' || e2e_fail "Ctrl+C in a Min box left '$(e2e_clip_get)' on the clipboard"
[ "$(e2e_lines | wc -l)" -eq "$lines_before" ] || e2e_fail "Ctrl+C in a Min box printed '$(e2e_lines | tail -n 1)'"

e2e_alive || e2e_fail "the program ended"
echo "clipboard: ok"
