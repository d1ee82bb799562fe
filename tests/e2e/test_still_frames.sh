#!/usr/bin/env bash
# A still picture is not drawn again: with the pointer parked and nothing changing, the window is
# hardly ever presented; a moving pointer over the plot presents frames again.
source "$(dirname "$0")/lib.sh"
e2e_begin_display "$1"

# Every presented frame is noted (a buffer swap, or where the driver offers it, the copies of the
# changed parts of the back buffer to the window, which come together).
E2E_FRAME_NOTES=1 e2e_launch "$E2E_ROOT"
swaps() { e2e_swaps; }

# Still: at most the frame-rate figure's changes (once a second at most) over two seconds.
e2e_park
e2e_frames
before=$(swaps)
sleep 2  # the span measured
still=$(( $(swaps) - before ))
[ "$still" -le 4 ] || e2e_fail "$still frames presented in two still seconds"
[ "$before" -ge 1 ] || e2e_fail "no frame was ever presented"

# Moving over the plot changes the read-out every frame.
before=$(swaps)
for x in $(seq 100 4 300); do xdotool mousemove --window "$E2E_WID" "$x" 200; sleep 0.02; done
moving=$(( $(swaps) - before ))
[ "$moving" -ge 10 ] || e2e_fail "only $moving frames presented while the pointer moved"

e2e_alive || e2e_fail "the program died"
echo "still frames: ok"
