#!/usr/bin/env bash
# The pointer and the wheel going wild on the real window, from the start view and at the deepest
# zoom-in, with every slot traced: pointer jumps inside and outside the window, drags, presses and
# releases, wheel bursts both ways, Up and Down held and let go, clicks on the panel. Afterwards
# the program still answers, every line it printed is a finite number, R brings back the start
# view with its curves, and Escape ends it with status 0. (The widest zoom-out takes nine hundred
# frames to reach, minutes on a loaded machine: the same storm there is drawn in-process by the
# software executor, tests/gfx/FarViewPicturesTest.cpp.)
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
shot="$E2E_TMP/shot.png"

# One box at a time: on a slow frame a click is read where the pointer is by then, which may
# already be the next box.
for slot in $(seq 0 9); do
  e2e_click_enable "$slot"
  e2e_wait_count 1 $((slot + 1))
done

# One xdotool call per burst of random actions (fixed seed: the same storm every run).
RANDOM=20240611
storm() {
  local actions=$1 args=() k x y
  for k in $(seq 1 "$actions"); do
    case $((RANDOM % 12)) in
      0) args+=(mousedown 1) ;;
      1) args+=(mouseup 1) ;;
      2) args+=(click --repeat $((1 + RANDOM % 20)) --delay 1 4) ;;
      3) args+=(click --repeat $((1 + RANDOM % 20)) --delay 1 5) ;;
      4) args+=(keydown Down) ;;
      5) args+=(keydown Up) ;;
      6) args+=(keyup Down keyup Up) ;;
      7) args+=(mousemove $((RANDOM % 1280)) $((RANDOM % 1024))) ;;  # anywhere on the screen
      8) args+=(mousemove --window "$E2E_WID" $((540 + RANDOM % 460)) $((RANDOM % 500))) ;;
      *) args+=(mousemove --window "$E2E_WID" $((RANDOM % 500)) $((RANDOM % 500))) ;;
    esac
    args+=(sleep 0.01)
  done
  xdotool "${args[@]}" keyup Down keyup Up mouseup 1
  e2e_alive || e2e_fail "the program ended during the storm"
}

check_after_storm() {
  local what=$1 bad
  bad=$(e2e_lines | grep -vxE '[01]|-?[0-9]+\.[0-9]*(e[-+][0-9]{3})?' | head -n 3 || true)
  [ -z "$bad" ] || e2e_fail "$what: printed lines that are not finite numbers: $bad"
  e2e_key r
  e2e_move 750 440
  axis_and_curves() {
    local look
    mapfile -t look < <(e2e_look "$shot" mean 1x50+250+100 curve-row 400)
    [ "${look[0]}" -ge 150 ] && [ "${look[1]}" != none ]
  }
  e2e_shot_until "$shot" axis_and_curves || e2e_fail "$what: after R no axis at x 250 or no curves"
}

storm 300
check_after_storm "the start view"

# The deepest zoom-in (it stops at a scale of 0.2), far from the origin.
e2e_move 250 250
xdotool keydown Up; sleep 1.5; xdotool keyup Up; sleep 0.1
storm 200
check_after_storm "deepest zoom-in"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, storm: ok"
