#!/usr/bin/env bash
# Texts that cost seconds to trace keep the program answering. Three slots hold a thousand
# remainders of a huge by a tiny number each (about a second of tracing a slot): frames keep
# coming while the curves are traced, a share of processor time at a time, and Escape ends the
# program at once. Traced in one frame, each frame took the three seconds.
source "$(dirname "$0")/lib.sh"
E2E_FRAME_NOTES=1 e2e_begin "$1"

costly="mod(x*1e300,1e-300)"
for _ in $(seq 998); do costly+="+mod(x*1e300,1e-300)"; done
e2e_clip_put "$costly"

# Pasted into the boxes of slots 0 to 2 over their texts; each is committed when its slot is
# switched on.
slots=(0 1 2)
for k in "${slots[@]}"; do
  e2e_click_behind "${E2E_EXPR[k]}"
  e2e_select shift+Home
  e2e_chord ctrl v
  e2e_wait_count "pasted Clip: $costly" $((k + 1))
done
# One click after the other, as a person clicks: each is seen before the pointer moves on.
for k in "${slots[@]}"; do
  e2e_click_enable "$k"
  e2e_wait_count 1 $((k + 1)) "slot $k was not switched on"
done
before=$(e2e_swaps)

# The curves grow frame by frame, and every frame is presented: six of them within 8 s, even
# under a load that leaves the program a tenth of a core (0.4 s a frame). Traced whole, a frame
# took three seconds of processor time, 14 s for six on an idle machine.
e2e_park
e2e_poll 8 e2e_swapped_since $((before + 4)) ||
  e2e_fail "only $(($(e2e_swaps) - before)) frames presented in 8 s of tracing"
tracing=$(($(e2e_swaps) - before))

start=$(poll_now_us)
e2e_key Escape
e2e_wait_exit
took=$((($(poll_now_us) - start) / 1000))
[ "$took" -le 2000 ] || e2e_fail "Escape took $took ms to end the program"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the program ended with status $E2E_STATUS"
echo "costly texts: ok ($tracing frames while tracing, Escape in $took ms)"
