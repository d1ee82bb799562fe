#!/usr/bin/env bash
# F1 opens the help box (also with Control held): a modal box kept above, captioned like the
# program, with an icon and the help text as 35 lines. Return and Escape close it, the keys pressed
# in it do not reach the program, and the program takes keys again afterwards.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shot="$E2E_TMP/help.png"
# Keys reach the program after the box only if it takes the keyboard focus back.
e2e_park

open_help() {
  e2e_wait_window "" '^Curvemill  v0\.3$' "the help box"
  box=$E2E_FOUND
  e2e_wait_focus "$box"
}

# The text lines in the text column of the box, one "top bottom left" per line, left being the
# column of the line's first ink. Ink closer than 4 rows belongs to one line (the dot of an i).
text_lines() {
  local width height
  read -r width height < <(e2e_look "$shot" size)
  # The icon stands left of x 95; the OK button fills the bottom 45 rows. Ink is what is no
  # lighter than 60 % grey; each row gives the column of its first ink, or -1.
  e2e_look "$shot" dark-starts "$((width - 95))x$((height - 45))+95+0" 60 | tr ' ' '\n' | awk '
      {
        row = NR - 1; first = $1
        if (first < 0) next
        if (!n || row - last > 3) { top[++n] = row; left[n] = first }
        if (first < left[n]) left[n] = first
        last = row; bottom[n] = row
      }
      END { for (i = 1; i <= n; i++) print top[i], bottom[i], left[i] }'
}

check_box() {
  # GTK paints the box a little after mapping it.
  box_painted() {
    e2e_shot_quietly "$box" "$shot" || e2e_fail "no screenshot of the help box"
    mapfile -t lines < <(text_lines)
    [ "${#lines[@]}" -eq 33 ]
  }
  e2e_poll 5 box_painted || true  # the checks below say what is wrong
  xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "the help box is not kept above"
  xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || e2e_fail "the help box is not modal"
  # The information icon: a coloured picture in the top-left corner, left of the text.
  [ "$(e2e_look "$shot" saturated 90x60+0+0 0.3)" -gt 0 ] || e2e_fail "no icon in the help box"
  [ "${#lines[@]}" -eq 33 ] || e2e_fail "the help box shows ${#lines[@]} text lines, not 33 (35, two of them empty)"
  # Text lines follow each other at a regular pitch; an empty line leaves about twice the gap.
  local top=() gap_after=() pitch i
  for i in "${!lines[@]}"; do top+=("${lines[i]%% *}"); done
  pitch=$((top[1] - top[0]))
  for i in $(seq 1 32); do
    [ $((top[i] - top[i - 1])) -gt $((pitch * 3 / 2)) ] && gap_after+=("$i")
  done
  # "Operators:" and the operators, an empty line, "Functions:" and 27 names, an empty line, three.
  [ "${gap_after[*]}" = "2 30" ] || e2e_fail "empty lines after text lines '${gap_after[*]}', not '2 30'"
  # The first and the fourth line (" Operators:", " Functions:") begin with a blank; the line
  # below each does not, and neither does "Constants:".
  left() { echo "${lines[$1]##* }"; }
  [ "$(left 0)" -gt "$(left 1)" ] && [ "$(left 2)" -gt "$(left 3)" ] && [ "$(left 30)" -lt "$(left 2)" ] ||
    e2e_fail "the lines do not begin as expected: left edges $(left 0) $(left 1) $(left 2) $(left 3) $(left 30)"
}

# F1: the box comes up with the keyboard; Return closes it.
xdotool key F1
open_help
check_box
xdotool key Return
e2e_wait_closed "$box"

# With Control held, and closed with Escape, which must not reach the program and end it.
e2e_chord ctrl F1
open_help
xdotool key Escape
e2e_wait_closed "$box"

# The program goes on and takes keys: F1 again, and Escape in the window itself quits.
xdotool key F1
open_help
xdotool key Return
e2e_wait_closed "$box"
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "help: ok"
