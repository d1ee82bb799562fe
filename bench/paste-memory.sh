#!/usr/bin/env bash
# Peak memory of a large paste, measured on the real program under Xvfb: another program (xclip)
# serves SIZE bytes of expression text on the clipboard; the program's peak resident memory
# (VmHWM) is read before the paste, once the paste is printed, and ten seconds after Enter.
#   bench/paste-memory.sh BUILD/curvemill SIZE
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin "$1"
size=${2:?usage: bench/paste-memory.sh BINARY SIZE}
awk -v n="$size" 'BEGIN { s = "x*1.5+sin(x)/2 "; for (i = 0; i < n / 15; ++i) printf "%s", s }' > "$E2E_TMP/big"
xclip -quiet -i -selection clipboard < "$E2E_TMP/big" >/dev/null 2>&1 &
e2e_track $!
peak() { awk '/VmHWM/ { print $2 }' "/proc/$E2E_PID/status"; }
before=$(peak)
e2e_click 950 13
e2e_key End shift+Home
e2e_chord ctrl v
deadline=$(e2e_deadline 60)
until grep -aq '^pasted Clip: ' "$E2E_OUT"; do
  e2e_in_time "$deadline" || e2e_fail "the paste was never printed"
  sleep 0.1
done
after_paste=$(peak)
e2e_key Return
sleep 10
after_enter=$(peak)
echo "text $(stat -c %s "$E2E_TMP/big") bytes; peak KiB before $before, after the paste $after_paste, after Enter $after_enter"
