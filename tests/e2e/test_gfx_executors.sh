#!/usr/bin/env bash
# The OpenGL executor and the software executor draw the same pictures: the canonical views (no
# slot on; ten slots on; slot 0 bold as well) shown in the window equal, pixel for pixel, the
# pictures the software executor draws of the same frames with no display (the frame-rate figure
# in the plot's top-left corner aside: it depends on the clock).
source "$(dirname "$0")/lib.sh"
tool=${SOFTWARE_PICTURES:-$(dirname "$1")/tests/software_pictures}
[ -x "$tool" ] || e2e_fail "no software_pictures program at $tool"
e2e_begin "$1"
mkdir -p "$E2E_TMP/software"
"$tool" "$E2E_TMP/software" || e2e_fail "the software executor's pictures were not written"

cover=(-fill black -draw "rectangle 0,0,24,12")
same() {  # view
  e2e_park
  sleep 0.6
  e2e_shot "$E2E_TMP/window-$1.png"
  convert "$E2E_TMP/window-$1.png" -alpha off "${cover[@]}" "$E2E_TMP/a.png"
  convert "$E2E_TMP/software/$1.png" -alpha off "${cover[@]}" "$E2E_TMP/b.png"
  local differ
  differ=$(compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" "$E2E_TMP/diff-$1.png" 2>&1 || true)
  [ "$differ" = 0 ] || e2e_fail "$1: $differ pixels differ between the window and the software executor"
}

same default
for slot in $(seq 0 9); do
  e2e_click 546 $((11 + 30 * slot))
  e2e_wait_lines $((slot + 1))
done
same ten-slots
e2e_click 976 12
same bold
e2e_alive || e2e_fail "the program ended"
echo "gfx executors: ok"
