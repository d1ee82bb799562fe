#!/usr/bin/env bash
# No X display to open (DISPLAY unset, naming a display nobody serves, or malformed), with and
# without XDG_RUNTIME_DIR: the program stops at once with status 1, says so in exactly one line
# on standard error that names the display, and prints nothing on standard output.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
trap 'rm -rf "$E2E_TMP"' EXIT
mkdir -p "$E2E_TMP/run" && chmod 700 "$E2E_TMP/run"

# Runs the program with the given environment changes; leaves its status, stdout and stderr.
attempt() {
  local status=0
  ( cd "$E2E_ROOT" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
      HOME="$E2E_TMP" "$@" timeout 20 "$bin" ) >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  echo "$status"
}

cases=(
  "DISPLAY unset|"
  "DISPLAY unset, XDG_RUNTIME_DIR set|XDG_RUNTIME_DIR=$E2E_TMP/run"
  "a display nobody serves|DISPLAY=:9917"
  "a display nobody serves, XDG_RUNTIME_DIR set|DISPLAY=:9917 XDG_RUNTIME_DIR=$E2E_TMP/run"
  "a malformed DISPLAY|DISPLAY=no-display-here"
)
for c in "${cases[@]}"; do
  what=${c%%|*}
  read -r -a settings <<< "${c#*|}"
  status=$(attempt "${settings[@]}")
  [ "$status" -eq 1 ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$what: exit status $status, not 1"; }
  lines=$(wc -l < "$E2E_TMP/err")
  [ "$lines" -eq 1 ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$what: $lines lines on standard error, not one"; }
  grep -qE '^curvemill: .*display' "$E2E_TMP/err" ||
    e2e_fail "$what: the line '$(cat "$E2E_TMP/err")' does not say that there is no display"
  [ ! -s "$E2E_TMP/out" ] || e2e_fail "$what: something was printed on standard output"
done
echo "faults, no display: ok"
