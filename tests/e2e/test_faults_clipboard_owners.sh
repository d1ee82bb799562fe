#!/usr/bin/env bash
# Clipboard owners that answer a paste in malformed ways (tests/e2e/owner/): a transfer in pieces
# with one piece of the wrong format or type, an answer that is not text, of the wrong format,
# a refusal, a property that was never set, and an owner that announces pieces and then floods
# the reader with made-up notices of new pieces. Each is a failed read: nothing is pasted or
# printed and the box keeps its text and its selection; the flood ends within the paste's time
# budget and leaves the program's memory as it was. An owner's text that is not UTF-8 is pasted
# and printed as valid UTF-8.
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

# Resident memory now and at its highest so far, in KiB.
memory() { awk -v what="$1:" '$1 == what { print $2 }' "/proc/$E2E_PID/status"; }

e2e_click "$box_x" "$box_y"
marks=0

# The flood: every notice is the owner's own (a real one comes from the server) and names a
# property that was never set, so none is a piece and none may move a deadline. The paste gives
# up when the first piece is a second late, well within the whole transfer's 4 s.
own_clipboard incr-flood
e2e_select shift+Left shift+Left
peak_before=$(memory VmHWM)
started=$(poll_now_us)
e2e_chord ctrl v
marks=$((marks + 1))
e2e_chord ctrl c
e2e_poll 8 e2e_counted "Added Clip: *x" "$marks" ||
  e2e_fail "incr-flood: no answer 8 s after Ctrl+V (the paste's budget is 4 s): $(e2e_lines | tail -n 1 | cut -c 1-80)"
took_ms=$(( ($(poll_now_us) - started) / 1000 ))
[ "$(pasted)" -eq 0 ] || e2e_fail "incr-flood: pasted: $(e2e_lines | grep -a '^pasted Clip: ' | tail -n 1)"
peak_after=$(memory VmHWM)
# AddressSanitizer keeps freed memory aside for a while (its quarantine, 256 MB), so in a
# sanitized build the peak counts every event read, kept or not.
if ! grep -q __asan_init "$E2E_BIN"; then
  [ $((peak_after - peak_before)) -lt 32768 ] ||
    e2e_fail "incr-flood: the program's peak memory grew from $peak_before KiB to $peak_after KiB"
fi
e2e_checkpoint 'x*x'
echo "incr-flood: a failed read after $took_ms ms, peak memory $peak_before -> $peak_after KiB" >&2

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
