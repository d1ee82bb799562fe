#!/usr/bin/env bash
# Hostile clipboards pasted into an expression box with Ctrl+V: 1 MB of text, texts of 1 MiB and
# more (sent in pieces), binary bytes, a NUL in the middle, text beyond ASCII, and an owner that
# stops answering. Each time the box ends up holding exactly the characters
# an expression may have, in order (copied back out with Ctrl+C to look), the program keeps
# answering, and a 1 MB expression committed and switched on gives an error, not a hang.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

allowed=' A-Za-z0-9<>?:.,+*/^()_%-'
e2e_area "${E2E_EXPR[0]}"; box_x=$((E2E_AX + E2E_AW - 10)) box_y=$((E2E_AY + E2E_AH / 2))  # slot 0's expression box

# Serves a file's bytes as the CLIPBOARD selection of the test's display.
clip_put_file() {
  xclip -quiet -i -selection clipboard < "$1" >/dev/null 2>&1 &
  e2e_track $!
  serving() { timeout 5 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"; }
  e2e_poll 10 serving "$1" || e2e_fail "xclip did not take the clipboard"
}

pasted() { e2e_lines | grep -ac '^pasted Clip: ' || true; }
copied() { e2e_lines | grep -ac '^Added Clip: ' || true; }
more_than() { e2e_alive || e2e_fail "the program ended"; [ "$("$1")" -gt "$2" ]; }
wait_more() { e2e_poll 10 more_than "$1" "$2" || e2e_fail "no new '$1' line"; }
# The whole text of the focused box selected, and drawn so before the Control of a copy or a paste
# goes down: the program runs Control chords before the frame's keys reach the box, and the keys
# of one frame share its modifiers (read with Control, Home would count as a Control chord).
select_all() { e2e_select shift+Home; }

# The box's text, copied to the clipboard with Ctrl+C and printed by the program.
box_text() {
  local before
  before=$(copied)
  select_all
  e2e_chord ctrl c
  wait_more copied "$before"
  e2e_lines | grep -a '^Added Clip: ' | tail -n 1 | sed 's/^Added Clip: //'
}

# Serves the file $2 on the clipboard, pastes it over the whole text of box 0, and checks that
# the box holds the expression characters of $3, what the program can receive of it (a C string
# ends at a NUL).
paste_case() {
  local what=$1 file=$2 served=$3 expected got before
  clip_put_file "$file"
  e2e_click "$box_x" "$box_y"
  select_all
  before=$(pasted)
  e2e_chord ctrl v
  wait_more pasted "$before"
  if [ -z "$first_paste_checked" ]; then
    [ "$(pasted)" -eq 1 ] || e2e_fail "the first Ctrl+V of the run printed $(pasted) pastes, not one"
    first_paste_checked=1
  fi
  # Keys in the box trim it; the paste itself keeps blanks at the ends.
  expected=$(tr -cd "$allowed" < "$served" | sed 's/^ *//; s/ *$//')
  got=$(box_text)
  [ "${#got}" -eq "${#expected}" ] || e2e_fail "$what: the box holds ${#got} characters, not ${#expected}"
  [ "$got" = "$expected" ] || e2e_fail "$what: the box holds '${got:0:80}...', not '${expected:0:80}...'"
  echo "$what: pasted ${#got} characters" >&2
}

# Text beyond ASCII: only the ASCII characters of the expression alphabet stay.
printf 'Größe: SIN(x)·2 − π ≤ 3 日本 😀 +x Ω\n' > "$E2E_TMP/unicode"
first_paste_checked=""
paste_case "non-ASCII text" "$E2E_TMP/unicode" "$E2E_TMP/unicode"

# Every byte value but NUL, in random order.
head -c 12000 /dev/urandom | tr -d '\000' > "$E2E_TMP/random"
head -c 8192 "$E2E_TMP/random" > "$E2E_TMP/binary"
paste_case "binary bytes" "$E2E_TMP/binary" "$E2E_TMP/binary"

# A NUL in the middle: a C string ends there.
printf 'x+1\000+2*x' > "$E2E_TMP/nul"
printf 'x+1' > "$E2E_TMP/nul-served"
paste_case "a NUL byte" "$E2E_TMP/nul" "$E2E_TMP/nul-served"

# 1 MB: an expression far longer than the evaluator accepts.
awk 'BEGIN { for (i = 0; i < 65536; ++i) printf "x*1.5+sin(x)/2 " }' > "$E2E_TMP/big"
paste_case "1 MB of text" "$E2E_TMP/big" "$E2E_TMP/big"

# From 1 MiB on, owners send the text in pieces: exactly 1 MiB, and 2 MiB.
for size in 1048576 2097152; do
  head -c "$size" "$E2E_TMP/big" > "$E2E_TMP/big-$size" 2>/dev/null || true
  while [ "$(stat -c %s "$E2E_TMP/big-$size")" -lt "$size" ]; do cat "$E2E_TMP/big" >> "$E2E_TMP/big-$size"; done
  truncate -s "$size" "$E2E_TMP/big-$size"
  paste_case "$size bytes" "$E2E_TMP/big-$size" "$E2E_TMP/big-$size"
done

# Committed and switched on, it is traced every frame: an error shows and the program answers.
e2e_key Return
e2e_click_enable 0
e2e_wait_line 1
e2e_frames
e2e_click_enable 0
e2e_wait_line 0
e2e_alive || e2e_fail "the program ended"

# A short expression still works afterwards.
printf 'x*x' > "$E2E_TMP/short"
paste_case "an ordinary expression" "$E2E_TMP/short" "$E2E_TMP/short"

# An owner that stops answering: after a bounded wait the paste gives up, leaving the box and its
# selection as they were (Ctrl+C then copies the whole selected text) and printing nothing.
printf 'sin(x)' > "$E2E_TMP/frozen"
clip_put_file "$E2E_TMP/frozen"
kill -STOP "${E2E_HELPERS[-1]}"
e2e_click "$box_x" "$box_y"
select_all
before=$(pasted)
copies=$(copied)
e2e_chord ctrl v
# Handled after the paste gave up: once the copy has printed, the paste is over.
e2e_chord ctrl c
wait_more copied "$copies"
[ "$(pasted)" -eq "$before" ] || e2e_fail "a clipboard that never came was pasted"
[ "$(e2e_lines | grep -a '^Added Clip: ' | tail -n 1)" = "Added Clip: x*x" ] ||
  e2e_fail "the box changed: $(e2e_lines | grep -a '^Added Clip: ' | tail -n 1 | cut -c 1-80)"
kill -CONT "${E2E_HELPERS[-1]}"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, clipboard: ok"
