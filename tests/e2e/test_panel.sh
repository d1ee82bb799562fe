#!/usr/bin/env bash
# The control panel on the real window, against its construction tables: slot labels, enable and
# bold boxes in the slot colours, the default expressions in their boxes, the parameter rows and
# the error row; a typed text reaching a box through real keys; Tab and Shift+Tab moving the focus
# outline; the tips of the Min and Max boxes after half a second of rest; and a working panel when
# the skin folder is missing.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/shot.png"
DEFAULTS=("x" "x*x" "sqrt(x)" "exp(-x*x*2)/1" "1-tanh(x*x*3)" "(b*x)*Exp(1.0-b*x)"
  "(0.121808*x + 2.47731/(x + 2.86611/x))" "(abs(((0.5)+(x*(0.5))))-abs(((0.5)-(x*(0.5)))))"
  "0.5*sin(x*4)/x" "atan(f1(x)*4)/x/1.608")

# Regions (WxH+X+Y, window pixels) of slot row i's widgets (the facts give their areas). The
# label stands one pixel into the panel, level with the enable box; the bold box's area reaches
# past the window's edge, which cuts it; its "B" is drawn 11 pixels in. The expression box is
# asked for 18 pixels and may grow to fit its font; its text starts 4 pixels in (border and
# padding), one cell of the panel font's advance per character.
LABEL=() ENABLE=() BOLD=() BOLD_LABEL=() EXPR_INSIDE=() TEXT_X=() TEXT_Y=()
for i in 0 1 2 3 4 5 6 7 8 9; do
  ENABLE[i]=${E2E_ENABLE[i]} BOLD[i]=${E2E_BOLD[i]}
  e2e_area "${E2E_ENABLE[i]}"
  LABEL[i]="40x14+$E2E_PX+$E2E_AY"
  e2e_area "${E2E_BOLD[i]}"
  BOLD_LABEL[i]="17x10+$((E2E_AX + 11))+$E2E_AY"
  e2e_area "${E2E_EXPR[i]}"
  EXPR_INSIDE[i]="$((E2E_AW - 4))x$((E2E_AH - 2))+$((E2E_AX + 2))+$((E2E_AY + 2))"
  TEXT_X[i]=$((E2E_AX + 4)) TEXT_Y[i]=$((E2E_AY + 2))
done
cell_of() { echo "${ADVANCE}x16+$((TEXT_X[$1] + ADVANCE * $2))+${TEXT_Y[$1]}"; }
param_y() { e2e_area "${E2E_SLIDER[$1]}"; echo "$E2E_AY"; }
param_x() { e2e_area "${E2E_SLIDER[$1]}"; echo "$E2E_AX"; }
# A widget's bounds grown by two pixels each way: where the kit draws the focus outline (one
# pixel out) and a pixel to spare.
around() { awk -v r="$1" 'BEGIN { split(r, p, /[x+]/); printf "%dx%d+%d+%d\n", p[1] + 4, p[2] + 4, p[3] - 2, p[4] - 2 }'; }
FOCUS=170,170,170
# Hashes of the pixels of regions of the last screenshot, one per line (one look).
signatures() {
  local queries=() r
  for r in "$@"; do queries+=(hash "$r"); done
  e2e_look "$shot" "${queries[@]}"
}
shows_text() { [ "$(e2e_count_colour "$shot" "$1" 255,255,255)" -gt 0 ]; }

# The slot rows as the tables give them: each label and both boxes in the slot's colour, the "B"
# of the bold box too; nothing of that colour in the label of the row above.
check_slot_rows() {
  local i colour specs=() counts
  for i in 0 1 2 3 4 5 6 7 8 9; do
    colour=${E2E_SLOT_COLOURS[$i]}
    specs+=("${LABEL[i]}:$colour" "${ENABLE[i]}:$colour" "${BOLD[i]}:$colour" "${BOLD_LABEL[i]}:$colour"
            "${LABEL[(i + 9) % 10]}:$colour")
  done
  mapfile -t counts < <(e2e_count_colours "$shot" "${specs[@]}")
  local label enable bold bold_label other
  for i in 0 1 2 3 4 5 6 7 8 9; do
    colour=${E2E_SLOT_COLOURS[$i]}
    read -r label enable bold bold_label other <<< "${counts[*]:$((5 * i)):5}"
    [ "$label" -ge 30 ] || e2e_fail "label f$i(x) is not drawn in $colour ($label pixels)"
    [ "$enable" -ge 36 ] || e2e_fail "chkEnable$i is not tinted $colour ($enable pixels)"
    [ "$bold" -ge 60 ] || e2e_fail "chkBold$i is not tinted $colour ($bold pixels)"
    [ "$bold_label" -ge 10 ] || e2e_fail "the B of chkBold$i is not in $colour ($bold_label pixels)"
    [ "$other" -eq 0 ] || e2e_fail "slot $i's colour $colour in the label of another row"
  done
}

# --- The panel at start-up.
e2e_shot "$shot"
cp "$shot" "$E2E_TMP/skinned.png"
check_slot_rows

# Expression boxes: the width of each text (its white pixels' extent, 0 for none) is its length
# in cells of the panel font, whose advance is found from the longest default text (slot 7); and
# every character of every default text is drawn as the same picture wherever it occurs,
# different characters as different pictures.
mapfile -t widths < <(e2e_look "$shot" $(for i in 0 1 2 3 4 5 6 7 8 9; do echo "box ${EXPR_INSIDE[i]}:255,255,255"; done) |
  sed 's/^none$/0/; s/x.*//')
ADVANCE=$(( (${widths[7]:-0} + ${#DEFAULTS[7]} - 1) / ${#DEFAULTS[7]} ))
[ "$ADVANCE" -ge 4 ] || e2e_fail "slot 7's text is ${widths[7]:-0} pixels wide: too narrow for ${#DEFAULTS[7]} characters"
for i in 0 1 2 3 4 5 6 7 8 9; do
  width=${widths[i]:-0} n=${#DEFAULTS[$i]}
  [ "$width" -gt $(( (n - 1) * ADVANCE )) ] && [ "$width" -le $((n * ADVANCE)) ] ||
    e2e_fail "txtExpr$i's text is $width pixels wide, not ${n} characters of $ADVANCE"
done
cells=() chars=()
for i in 0 1 2 3 4 5 6 7 8 9; do
  text=${DEFAULTS[$i]}
  for ((k = 0; k < ${#text}; ++k)); do
    cells+=("$(cell_of "$i" "$k")") chars+=("${text:k:1}")
  done
done
mapfile -t sigs < <(signatures "${cells[@]}")
[ "${#sigs[@]}" -eq "${#cells[@]}" ] || e2e_fail "could not read the expression boxes' characters"
declare -A picture_of char_of
for k in "${!cells[@]}"; do
  c=${chars[$k]} s=${sigs[$k]}
  [ -z "${picture_of[$c]:-}" ] || [ "${picture_of[$c]}" = "$s" ] || e2e_fail "'$c' looks different at ${cells[$k]}"
  [ -z "${char_of[$s]:-}" ] || [ "${char_of[$s]}" = "$c" ] || e2e_fail "'$c' at ${cells[$k]} looks like '${char_of[$s]}'"
  picture_of[$c]=$s char_of[$s]=$c
done

# Parameter rows: letters A to D, all different; Min boxes alike, Max boxes alike, Min unlike
# Max, each a white box with a dark digit; a slider drawn in each row.
regions=() specs=()
for j in 0 1 2 3; do
  y=$(param_y "$j")
  e2e_area "${E2E_MIN[j]}"
  letter="12x12+$((E2E_PX + 10))+$((y + 5))" min="30x12+$E2E_AX+$E2E_AY"
  e2e_area "${E2E_MAX[j]}"
  max="30x12+$E2E_AX+$E2E_AY"
  regions+=("$letter" "$min" "$max")
  specs+=("$letter:255,255,255" "$min:255,255,255" "$min:0,0,0" "$max:255,255,255" "$max:0,0,0")
done
mapfile -t counts < <(e2e_count_colours "$shot" "${specs[@]}")
mapfile -t shades < <(e2e_look "$shot" $(for j in 0 1 2 3; do echo "colours ${E2E_SLIDER[j]}"; done) |
  awk '{ print NF }')
for j in 0 1 2 3; do
  read -r letter min_white min_dark max_white max_dark <<< "${counts[*]:$((5 * j)):5}"
  [ "$letter" -gt 0 ] || e2e_fail "no letter in parameter row $j"
  [ "$min_white" -ge 100 ] && [ "$min_dark" -gt 0 ] && [ "$max_white" -ge 100 ] && [ "$max_dark" -gt 0 ] ||
    e2e_fail "parameter row $j: the Min and Max boxes are not white boxes with a dark digit"
  [ "${shades[j]}" -ge 3 ] || e2e_fail "no slider drawn in parameter row $j"
done
mapfile -t sigs < <(signatures "${regions[@]}")
letters=$(printf '%s\n' "${sigs[0]}" "${sigs[3]}" "${sigs[6]}" "${sigs[9]}" | sort -u | wc -l)
[ "$letters" -eq 4 ] || e2e_fail "the letters A to D are not four different pictures"
[ "${sigs[1]}" = "${sigs[4]}" ] && [ "${sigs[1]}" = "${sigs[7]}" ] && [ "${sigs[1]}" = "${sigs[10]}" ] ||
  e2e_fail "the four Min boxes differ"
[ "${sigs[2]}" = "${sigs[5]}" ] && [ "${sigs[2]}" = "${sigs[8]}" ] && [ "${sigs[2]}" = "${sigs[11]}" ] ||
  e2e_fail "the four Max boxes differ"
[ "${sigs[1]}" != "${sigs[2]}" ] || e2e_fail "the Min and Max boxes look alike"

# Error row: an empty box in its colour, the "Error:" label beside it.
ERROR_BOX=$E2E_ERROR_BOX
e2e_area "$ERROR_BOX"
mapfile -t counts < <(e2e_count_colours "$shot" "$ERROR_BOX:64,100,64" "$ERROR_BOX:255,255,255" \
  "40x10+$((E2E_PX + 18))+$((E2E_AY + 5)):255,255,255" "$E2E_PANEL:$FOCUS")
[ "${counts[0]}" -ge 4000 ] || e2e_fail "the error box is not in (64, 100, 64)"
[ "${counts[1]}" -eq 0 ] || e2e_fail "the error box is not empty"
[ "${counts[2]}" -gt 0 ] || e2e_fail "no Error: label"
[ "${counts[3]}" -eq 0 ] || e2e_fail "a focus outline before anything has the focus"

# --- Typing: a click behind the text of txtExpr0, then "+1" through real keys. The new characters
# look like the "+" of slot 6's text and the "1" of slot 4's.
e2e_click_behind "${E2E_EXPR[0]}"
e2e_shot "$E2E_TMP/before_typing.png"
e2e_type "+1"
typed_shows() {
  local s
  mapfile -t s < <(signatures "$(cell_of 0 1)" "$(cell_of 0 2)")
  [ "${s[0]}" = "${picture_of[+]}" ] && [ "${s[1]}" = "${picture_of[1]}" ]
}
e2e_shot_until "$shot" typed_shows || e2e_fail "txtExpr0 does not show the typed '+1'"
[ "$(e2e_diff_count "$shot" "$E2E_TMP/before_typing.png" "${EXPR_INSIDE[0]}")" -gt 0 ] || e2e_fail "txtExpr0 did not change"

# --- Focus: the outline (170, 170, 170) goes around the focused widget and nowhere else: at
# least $2 of its pixels around widget $1, at most $3 in the whole panel.
outline_around() {
  local n
  mapfile -t n < <(e2e_count_colours "$shot" "$(around "$1"):$FOCUS" "$E2E_PANEL:$FOCUS")
  [ "${n[0]}" -ge "$2" ] && [ "${n[1]}" -le "$3" ]
}
expr0=${E2E_EXPR[0]}
e2e_shot "$shot"
outline_around "$expr0" 800 900 || e2e_fail "no focus outline around txtExpr0 after the click"
e2e_key Tab
e2e_shot_until "$shot" outline_around "${BOLD[0]}" 60 75 || e2e_fail "Tab did not move the focus to chkBold0"
e2e_key Tab
e2e_shot_until "$shot" outline_around "${ENABLE[1]}" 40 48 || e2e_fail "Tab did not move the focus to chkEnable1"
e2e_chord shift Tab
e2e_shot_until "$shot" outline_around "${BOLD[0]}" 60 75 || e2e_fail "Shift+Tab did not move the focus back to chkBold0"
# The parameter rows follow the slot rows: a click on sldvar_0's button gives it the focus, in
# its own focus colour (192, 192, 64), and Shift+Tab from there goes back to chkBold9.
slider0=${E2E_SLIDER[0]}
slider_focused() {
  [ "$(e2e_count_colour "$shot" "$(around "$slider0")" 192,192,64)" -ge 500 ] &&
    [ "$(e2e_count_colour "$shot" "$E2E_PANEL" "$FOCUS")" -eq 0 ]
}
e2e_click $(($(param_x 0) + 4)) $(($(param_y 0) + 8))
e2e_move $((E2E_PX + 490)) $((E2E_PY + 440))
e2e_shot_until "$shot" slider_focused || e2e_fail "no focus outline in (192, 192, 64) around sldvar_0 after a click"
e2e_chord shift Tab
e2e_shot_until "$shot" outline_around "${BOLD[9]}" 60 75 || e2e_fail "Shift+Tab in sldvar_0 did not move the focus to chkBold9"

# --- Tips: resting on a Min box shows its tip below the pointer after half a second, not before.
# The program cannot see the pointer at rest before it is moved, so a screenshot finished within
# 500 ms of the move must not show the tip yet; under heavy load the early look is tried again.
tip_region() { echo "60x24+$1+$(($2 + 16))"; }
rest_for_tip() {
  local x=$1 y=$2 tries start early_ms=0 early_seen=0
  for tries in 1 2 3 4; do
    e2e_move $((E2E_PX + 490)) $((E2E_PY + 440)) 0.1
    e2e_shot "$E2E_TMP/no_tip.png"
    start=$(date +%s%N)
    xdotool mousemove --window "$E2E_WID" "$x" "$y"
    sleep 0.05
    e2e_shot "$shot"
    early_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ "$early_ms" -lt 500 ]; then
      [ "$(e2e_diff_count "$shot" "$E2E_TMP/no_tip.png" "$(tip_region "$x" "$y")")" -eq 0 ] ||
        e2e_fail "a tip showed within $early_ms ms of the pointer coming to rest at ($x, $y)"
      early_seen=1
      break
    fi
  done
  [ "$early_seen" = 1 ] ||
    echo "panel: screenshots took over 500 ms; the tip at ($x, $y) was not looked at early" >&2
  tip_shown() { [ "$(e2e_diff_count "$shot" "$E2E_TMP/no_tip.png" "$(tip_region "$x" "$y")")" -gt 20 ]; }
  e2e_shot_until "$shot" tip_shown || e2e_fail "no tip after resting at ($x, $y)"
  TIP=$(signatures "$(tip_region "$x" "$y")")
}
e2e_area "${E2E_MIN[0]}"
min_y=$((E2E_AY + 6))
rest_for_tip $((E2E_AX + 15)) "$min_y"
tip_min=$TIP
e2e_area "${E2E_MAX[0]}"
rest_for_tip $((E2E_AX + 15)) "$min_y"
[ "$TIP" != "$tip_min" ] || e2e_fail "the Min and Max tips look alike"

# --- Without the skin folder the panel still works: same rows and colours, texts in the boxes,
# and a click on chkEnable0 switches slot 0 on. The program runs from a folder holding only the
# fonts, and a copy of it from there too, so no skin lies beside it; the panel must then look
# different from the skinned one.
e2e_stop
mkdir -p "$E2E_TMP/bare/res"
cp "$E2E_ROOT"/res/*.ttf "$E2E_TMP/bare/res/"
cp "$E2E_BIN" "$E2E_TMP/bare/curvemill"
E2E_BIN="$E2E_TMP/bare/curvemill"
e2e_launch "$E2E_TMP/bare"
e2e_shot "$shot"
[ "$(e2e_diff_count "$shot" "$E2E_TMP/skinned.png" "$E2E_PANEL")" -gt 1000 ] ||
  e2e_fail "the panel looks as with its skin: the skin folder was found somewhere else"
check_slot_rows
for i in 0 6 9; do shows_text "${EXPR_INSIDE[i]}" || e2e_fail "txtExpr$i shows no text without the skin"; done
e2e_click_enable 0
e2e_wait_lines 1
[ "$(e2e_lines)" = 1 ] || e2e_fail "chkEnable0 printed '$(e2e_lines)' without the skin, not 1"
diagonal() { e2e_colour_near "$shot" 104 396 "${E2E_SLOT_COLOURS[0]}"; }
e2e_shot_until "$shot" diagonal || e2e_fail "slot 0's curve is not drawn without the skin"
echo "panel: ok"
