#!/usr/bin/env bash
# Shortcuts follow the letters of the active keyboard layout. Under Dvorak, Control with the key
# that types "c" copies the focused box's selection (also as a quick synthetic chord, all four
# events between two frames), and Control with the key at the US C place, which types "j" there,
# does nothing. A letter typed without Control never runs a command later.
source "$(dirname "$0")/lib.sh"
e2e_begin_display "$1"
setxkbmap -layout us -variant dvorak || e2e_fail "setxkbmap could not switch the display to Dvorak"
setxkbmap -query | grep -q '^variant: *dvorak$' || e2e_fail "the display is not on Dvorak: $(setxkbmap -query)"
e2e_launch "$E2E_ROOT"

# Expression box 3 holds exp(-x*x*2)/1 at the start.
e2e_click_behind "${E2E_EXPR[3]}"
# Each selection is seen drawn before Control goes down: the program reads the modifiers once a
# frame and runs Control chords before the frame's keys reach the box.
e2e_select shift+Home
e2e_clip_put 'untouched'

# X key code 54 is the key at the US C place, whatever the layout makes it type.
e2e_chord ctrl 54
# Then a smaller selection, copied with the key that types "c". Frames run in order, so once its
# line is out, the chord before it has been handled.
e2e_select shift+Left shift+Left
xdotool key ctrl+c
e2e_wait_line "Added Clip: /1"
[ "$(e2e_count "Added Clip: exp(-x*x*2)/1")" -eq 0 ] || e2e_fail "Control with the key typing j copied"
[ "$(e2e_clip_get)" = "/1" ] || e2e_fail "xclip reads '$(e2e_clip_get)' after the copy"

# A p typed long ago runs no command: after typing exp(x), Ctrl+C copies and opens no save dialog.
# An open dialog would hold the frame loop, so the second copy would never be printed.
e2e_key End shift+Home
e2e_type 'exp(x)'
e2e_select shift+Home
xdotool key ctrl+c
e2e_wait_line "Added Clip: exp(x)"
e2e_select shift+Left
xdotool key ctrl+c
e2e_wait_line "Added Clip: )"

e2e_alive || e2e_fail "the program ended"
echo "layout: ok"
