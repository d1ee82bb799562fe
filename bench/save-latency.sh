#!/usr/bin/env bash
# How long a save keeps the user waiting: from Return in the save dialog to "Saved" on the
# program's standard output, for several saves of new files in a row, in a private virtual
# display. Each line of output is stamped the moment it arrives; Return is stamped just before
# xdotool sends it (xdotool's own start, a few milliseconds, is counted in). Ten slots are on, so
# the program draws what a user sees while the dialog closes.
#   save       the median of the saves: at most 0.15 s
# Usage: bench/save-latency.sh [build folder] [saves]. Prints every save's time and the median;
# exits 1 when the budget is broken or a save did not happen.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/private-display.sh"
build=$(cd "${1:-$here/build}" && pwd)
saves=${2:-9}
program=$build/curvemill
budget=0.15

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "save-latency: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "save-latency: no program at $program (make build)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/curvemill-save.XXXXXX)
xvfb_pid="" program_pid="" reader_pid=""
cleanup() {
  local pid
  for pid in "$program_pid" "$reader_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

private_display_start save-latency "$tmp"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"

# The dialog opens in the folder of the path the program was started by: a link in a folder of
# its own keeps the saved files there. The program runs from the project root, where res/ is.
mkdir -p "$tmp/files"
ln -s "$program" "$tmp/files/curvemill"
mkfifo "$tmp/pipe"
# Every line of standard output with the moment it arrived (bash's clock, no process started).
( while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "${line%$'\r'}"; done <"$tmp/pipe" >"$tmp/stamped" ) &
reader_pid=$!
( cd "$here" && exec "$tmp/files/curvemill" ) >"$tmp/pipe" 2>"$tmp/program.err" &
program_pid=$!
wid=$(private_display_window save-latency "$program_pid" '^Curvemill  v0.3$')
sleep 1

count() { awk -v w="$1" '$2 == w' "$tmp/stamped" | wc -l; }
# Waits (at most ten seconds) until the output holds $2 lines "$1".
wait_count() {
  for _ in $(seq 1 500); do [ "$(count "$1")" -ge "$2" ] && return 0; sleep 0.02; done
  echo "save-latency: no $2 lines \"$1\" on the program's output" >&2
  exit 1
}
# The id of a visible window named $1 other than the program's, once it has the keyboard focus.
wait_dialog() {
  local found=""
  for _ in $(seq 1 500); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$wid" | head -n 1 || true)
    [ -n "$found" ] && [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$found" ] && { echo "$found"; return 0; }
    sleep 0.02
  done
  echo "save-latency: the dialog $1 never showed with the keyboard focus" >&2
  exit 1
}
wait_closed() {
  for _ in $(seq 1 500); do
    xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.02
  done
  echo "save-latency: the dialog stayed open" >&2
  exit 1
}

for slot in $(seq 0 9); do
  xdotool mousemove --window "$wid" 546 $((11 + 30 * slot)) sleep 0.05 click 1
  wait_count 1 $((slot + 1))
done
xdotool mousemove 1275 5

times=()
for n in $(seq 1 "$saves"); do
  xdotool keydown ctrl sleep 0.05 key p sleep 0.05 keyup ctrl
  dialog=$(wait_dialog '^Save Image$')
  xdotool type --delay 30 "save$n.png"
  # GTK checks a typed name asynchronously before Save is enabled.
  sleep 0.4
  pressed=$EPOCHREALTIME
  xdotool key Return
  wait_count Saved "$n"
  saved=$(awk '$2 == "Saved"' "$tmp/stamped" | sed -n "${n}p" | cut -d' ' -f1)
  times+=("$(awk -v a="$pressed" -v b="$saved" 'BEGIN { printf "%.3f", b - a }')")
  [ -s "$tmp/files/save$n.png" ] || { echo "save-latency: save$n.png was not written" >&2; exit 1; }
  wait_closed "$dialog"
  sleep 0.5
done

median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo
echo "Return in the save dialog to \"Saved\", $saves saves (s): ${times[*]}"
held=$(awk -v m="$median" -v b="$budget" 'BEGIN { print (m <= b) ? 1 : 0 }')
printf '  %-44s %-34s %s\n' "save, median of $saves" "$median s (<= $budget)" "$([ "$held" = 1 ] && echo ok || echo BROKEN)"
[ "$held" = 1 ]
