#!/usr/bin/env bash
# Standard descriptors the program cannot use: closed at launch (standard output; standard error
# from a folder without res/, where start-up has lines to print there; standard input), a reader
# that takes one line and goes away (`| head -n 1`), a reader that never reads while a 200 KB
# line is printed, and a reader that takes 4 KiB every 10 ms while a 2 MB line is printed. Each
# time the program draws, a slot switched on shows its curve, lines that have a reader arrive
# whole, one after the other, and Escape ends it with status 0.
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d /tmp/curvemill-streams.XXXXXX)
cp "$1" "$work/curvemill"
mkdir -p "$work/empty"
e2e_begin_display "$1"
trap 'e2e_cleanup; rm -rf "$work"' EXIT

shot="$E2E_TMP/shot.png"
curve_on() { [ "$(e2e_curve_row "$shot" 400)" != none ]; }
curve_off() { [ "$(e2e_curve_row "$shot" 400)" = none ]; }

# Slot 0 on and off again, seen on screen, whether or not the lines it prints reach anyone.
toggle_twice() {
  local what=$1
  # The pointer stays on the box until the click shows: a move away within the same frame would
  # be where the frame sees the press.
  e2e_click_enable 0
  e2e_shot_until "$shot" curve_on || e2e_fail "$what: slot 0 was switched on but no curve shows"
  e2e_click_enable 0
  e2e_shot_until "$shot" curve_off || e2e_fail "$what: slot 0 was switched off but its curve stays"
  e2e_move 750 440
}
quits_cleanly() {
  local what=$1
  e2e_alive || e2e_fail "$what: the program ended"
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$what: exit status $E2E_STATUS"
}

# Closed descriptors: "how|folder|binary".
cases=(
  "exec >&-|$E2E_ROOT|$1"
  "exec 2>&-|$work/empty|$work/curvemill"
  "exec <&-|$E2E_ROOT|$1"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r how folder binary <<< "$entry"
  E2E_BIN=$binary E2E_REDIRECT=$how e2e_launch "$folder"
  toggle_twice "$how"
  quits_cleanly "$how"
done

# A reader that takes the first line and leaves: the second line meets a pipe without reader.
mkfifo "$work/to-head"
head -n 1 < "$work/to-head" > "$work/head-got" &
e2e_track $!
E2E_REDIRECT="exec >'$work/to-head'" e2e_launch "$E2E_ROOT"
toggle_twice "| head -n 1"
toggle_twice "| head -n 1, after the reader left"
[ "$(tr -d '\r' < "$work/head-got")" = 1 ] || e2e_fail "head got '$(cat "$work/head-got")', not the first line"
quits_cleanly "| head -n 1"

# A reader that never reads: a pasted text of 200 KB makes a line longer than the pipe holds.
mkfifo "$work/stuck"
exec 7<>"$work/stuck"
head -c 200000 /dev/zero | tr '\0' x > "$work/big"
e2e_clip_put "$(< "$work/big")"
E2E_REDIRECT="exec >'$work/stuck'" e2e_launch "$E2E_ROOT"
e2e_click_behind "${E2E_EXPR[1]}"  # slot 1's box: slot 0, switched on below, keeps its own text
# Its text selected and drawn so: the box has the focus before the Control of the paste goes down.
e2e_select shift+Home
e2e_chord ctrl v
toggle_twice "a reader that never reads"
quits_cleanly "a reader that never reads"
# The pipe was filled by the paste's line (the test's own descriptor keeps it open for reading).
timeout 2 head -c 65536 <&7 > "$work/stuck-got" || true
[ "$(head -c 14 "$work/stuck-got")" = "pasted Clip: x" ] || e2e_fail "the paste never reached the pipe"
[ "$(stat -c %s "$work/stuck-got")" -eq 65536 ] || e2e_fail "the pipe was never full"
exec 7<&-

# A slow reader, 4 KiB every 10 ms: the 2 MB line of a paste takes it five seconds, during which
# the program draws, and the lines of the toggles come after it, each whole.
slow_reader=${E2E_SLOW_READER:?the slow reader is built by CMake (E2E_SLOW_READER)}
mkfifo "$work/slow"
"$slow_reader" 4096 10 < "$work/slow" > "$work/slow-got" &
e2e_track $!
head -c 2000000 /dev/zero | tr '\0' x > "$work/big"
e2e_clip_put "$(< "$work/big")"
E2E_REDIRECT="exec >'$work/slow'" e2e_launch "$E2E_ROOT"
e2e_click_behind "${E2E_EXPR[1]}"
e2e_select shift+Home
e2e_chord ctrl v
toggle_twice "a slow reader"
{ printf 'pasted Clip: '; cat "$work/big"; printf '\r\n1\r\n0\r\n'; } > "$work/slow-expected"
all_read() { [ "$(stat -c %s "$work/slow-got")" -ge "$(stat -c %s "$work/slow-expected")" ]; }
POLL_EVERY=0.1 e2e_poll 30 all_read || true
cmp -s "$work/slow-got" "$work/slow-expected" ||
  e2e_fail "the slow reader got $(stat -c %s "$work/slow-got") bytes in these lines, not the paste's line of 2000013 bytes, '1' and '0': $(tr -d '\r' < "$work/slow-got" | awk '{ print length($0) ": " substr($0, 1, 20) }' | head -n 5 | tr '\n' ' ')"
quits_cleanly "a slow reader"
echo "faults, streams: ok"
