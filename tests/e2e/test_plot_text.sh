#!/usr/bin/env bash
# The texts on the plot keep to their places in the real window: a grid label of a vertical line,
# drawn with its top at row 490, shows whole above the square's last row (it looks exactly like
# the same label drawn whole higher up, beside a horizontal line), and the frame rate at y = 1
# and the read-out's X: and Y: lines at y = 10 and y = 20 are three lines with blank rows between,
# each exactly where the program draws it: the panel font inks digits and capitals on the 2nd to
# 8th row of its line, and an X or a Y from the line's first column.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
shot="$E2E_TMP/shot.png"

# The rows of region $2 (WxH+X+Y) in which some pixel has every channel at least $3, as window
# rows, one per line.
inked_rows() { e2e_look "$1" rows "$2" "$3" | tr ' ' '\n' | sed '/^$/d'; }

# The runs of consecutive rows inked in white in the top-left corner (the grid and its labels
# are grey), "first last" one per line.
white_runs() {
  inked_rows "$shot" 200x40+0+0 230 |
    awk 'NR == 1 || $1 != last + 1 { if (NR > 1) print first, last; first = $1 } { last = $1 }
         END { if (NR) print first, last }'
}
three_lines() { [ "$(white_runs | wc -l)" -eq 3 ]; }
# The first column inked in white in region $1 (WxH+X+Y), as a window column.
first_column() { e2e_look "$shot" first-column "$1" 230; }

# At (400, 100) the read-out shows X:3.00000000 and Y:3.00000000 below the frame rate.
e2e_move 400 100
e2e_shot_until "$shot" three_lines ||
  e2e_fail "the frame rate and the read-out should be three separate lines; inked row runs: $(white_runs | tr '\n' ' ')"

# Grid labels at the default view: the vertical line at x = 50 carries "-4" at (52, 490), the
# horizontal line at y = 450 carries the same "-4" at (1, 452), both in the grey of the grid.
# Beside the horizontal line the label has 38 rows of room; its 10 rows from the top must hold
# all of it, and the label at row 490 must show the same pixels.
whole="20x10+1+452" below="20x10+1+462" bottom="20x10+52+490"
[ -n "$(inked_rows "$shot" "$whole" 60)" ] || e2e_fail "no grid label beside the horizontal line at row 450"
[ -z "$(inked_rows "$shot" "$below" 60)" ] ||
  e2e_fail "a grid label is taller than the 10 rows from 490 to 499 (inked rows: $(inked_rows "$shot" 20x30+1+452 60 | tr '\n' ' '))"
mapfile -t labels < <(e2e_look "$shot" hash "$whole" hash "$bottom")
[ "${labels[0]}" = "${labels[1]}" ] ||
  e2e_fail "the grid label at row 490 is not drawn whole (E2E_KEEP=1 keeps the screenshot)"

# The three white lines: the frame rate drawn at y = 1, X: at y = 10, Y: at y = 20, all at x = 1.
mapfile -t runs < <(white_runs)
names=("the frame rate" "the read-out's X: line" "the read-out's Y: line") tops=(1 10 20)
for k in 0 1 2; do
  want="$((tops[k] + 1)) $((tops[k] + 7))"
  [ "${runs[$k]}" = "$want" ] || e2e_fail "${names[$k]} inks rows ${runs[$k]/ / to }, not ${want/ / to }"
done
# The frame rate's first digit varies; X and Y do not.
for k in 1 2; do
  read -r first last <<< "${runs[$k]}"
  column=$(first_column "200x$((last - first + 1))+0+$first")
  [ "$column" = 1 ] || e2e_fail "${names[$k]} starts at column $column, not 1"
done
echo "plot text: ok"
