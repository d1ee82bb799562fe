#!/usr/bin/env bash
# Peak memory of a large paste, measured on the real program under Xvfb: another program (xclip)
# serves SIZE bytes of expression text on the clipboard; the program's peak resident memory
# (VmHWM) is read before the paste, once the paste is printed, and ten seconds after Enter, and
# the frames presented and the CPU spent in those ten seconds are counted. The budget: what the
# paste and Enter add to the peak stays within four times the text.
#   bench/paste-memory.sh BUILD/curvemill SIZE
source "$(dirname "$0")/../tests/e2e/lib.sh"
E2E_FRAME_NOTES=1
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
cpu() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }
swaps0=$(e2e_swaps); cpu0=$(cpu); t0=$(date +%s%N)
e2e_key Return
sleep 10
swaps1=$(e2e_swaps); cpu1=$(cpu); t1=$(date +%s%N)
after_enter=$(peak)
bytes=$(stat -c %s "$E2E_TMP/big")
echo "text $bytes bytes; peak KiB before $before, after the paste $after_paste, after Enter $after_enter"
awk -v f=$((swaps1 - swaps0)) -v c=$((cpu1 - cpu0)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) \
  'BEGIN { s = ns / 1e9; printf "the 10 s after Enter: %.1f frames presented per second, CPU %.0f %% of one core\n", f / s, 100 * c / hz / s }'
added=$(( (after_enter > after_paste ? after_enter : after_paste) - before ))
budget=$(( 4 * bytes / 1024 ))
awk -v a="$added" -v b="$bytes" 'BEGIN { printf "added %d KiB, %.2f times the text (budget 4)\n", a, a * 1024 / b }'
[ "$added" -le "$budget" ] || e2e_fail "the paste and Enter added $added KiB to the peak, more than four times the text ($budget KiB)"
