#!/usr/bin/env bash
# Clipboard owners that answer a paste in malformed ways (tests/e2e/owner/): a transfer in pieces
# with one piece of the wrong format or type, an answer that is not text, of the wrong format,
# a refusal, a property that was never set. Each is a failed read: nothing is pasted or printed
# and the box keeps its text and its selection. An owner's text that is not UTF-8 is pasted and
# printed as valid UTF-8.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
owner_bin=${E2E_HOSTILE_OWNER:?the hostile clipboard owner is built by CMake (E2E_HOSTILE_OWNER)}

e2e_area "${E2E_EXPR[1]}"; box_x=$((E2E_AX + E2E_AW - 10)) box_y=$((E2E_AY + E2E_AH / 2))  # slot 1's expression box, holding x*x
pasted() { e2e_lines | grep -ac '^pasted Clip: ' || true; }

# Starts the owner in mode $1 and waits until it holds the clipboard.
own_clipboard() {
  "$owner_bin" "$1" > "$E2E_TMP/owner-$1" 2>&1 &
  e2e_track $!
  local deadline
  deadline=$(e2e_deadline 5)
  until grep -qx 'owner ready' "$E2E_TMP/owner-$1" 2>/dev/null; do
    e2e_in_time "$deadline" || e2e_fail "the owner ($1) did not take the clipboard"
    sleep 0.02
  done
}

e2e_click "$box_x" "$box_y"
marks=0
for mode in incr-bad-format incr-bad-type wrong-type wrong-format refuse missing-property; do
  own_clipboard "$mode"
  # "*x" selected; a failed paste keeps it, and Ctrl+C then copies it (which also takes the
  # clipboard from the owner, which then ends).
  # Drawn before Control goes down: the program runs Control+V before the frame's keys.
  e2e_select shift+Left shift+Left
  e2e_chord ctrl v
  marks=$((marks + 1))
  e2e_chord ctrl c
  e2e_wait_count "Added Clip: *x" "$marks" "$mode: the box or its selection changed: $(e2e_lines | tail -n 1 | cut -c 1-80)"
  [ "$(pasted)" -eq 0 ] || e2e_fail "$mode: pasted: $(e2e_lines | grep -a '^pasted Clip: ' | tail -n 1)"
  e2e_checkpoint 'x*x'
  echo "$mode: a failed read" >&2
done

# Bytes that are not UTF-8: the box gets the expression characters, the printed line U+FFFD.
own_clipboard not-utf8
e2e_select shift+Home
e2e_chord ctrl v
e2e_wait_line "pasted Clip: sin(x)"$'\xef\xbf\xbd\xef\xbf\xbd'"+1"
iconv -f UTF-8 -t UTF-8 "$E2E_OUT" >/dev/null 2>&1 || e2e_fail "the output is not valid UTF-8"
e2e_select shift+Home
e2e_chord ctrl c
e2e_wait_line "Added Clip: sin(x)+1"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, clipboard owners: ok"
