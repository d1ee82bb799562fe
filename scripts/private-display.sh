# Sourced by the end-to-end tests (tests/e2e/lib.sh), the scripts of scripts/ and the measuring
# scripts of bench/: the one private virtual display (Xvfb) start, the one wait for the program's
# window, and the one way all of them wait for anything: polling a condition until a deadline.
#
#   poll_until <seconds> <command...>   runs the command every 20 ms (every POLL_EVERY seconds,
#                                       when set) until it succeeds (status 0) or the seconds (a
#                                       fraction allowed) have passed (status 1)
#   private_display_start <name> <scratch folder>
#                                       starts Xvfb for this script alone and points DISPLAY at
#                                       it, and HOME, the XDG folders and the desktop's settings
#                                       into the scratch folder, so that nothing of the user's
#                                       session takes part (nor is touched); Xvfb's pid is left in
#                                       xvfb_pid for the caller's clean-up; exits the script when
#                                       Xvfb does not start
#   private_display_run <name> <command...>
#                                       runs the command inside a private display of its own
#                                       (scratch folder and Xvfb removed afterwards) and returns
#                                       its status
#   private_display_window <name> <pid> [title]
#                                       prints the id of that process's window once it shows,
#                                       titled exactly so (default $CURVEMILL_TITLE; '^title$' is
#                                       read as the title between the anchors); fails when the
#                                       process ends or after CURVEMILL_WINDOW_SECONDS (default 20)

# The main window's title, written out in app/App.cpp.
CURVEMILL_TITLE='Curvemill  v0.3'

# Microseconds of wall-clock time, from the shell itself (no process per look). The separator of
# EPOCHREALTIME follows the locale, which some tests change.
poll_now_us() { local t=${EPOCHREALTIME//[.,]/}; echo "$t"; }
poll_seconds_us() {
  local whole=${1%%.*} frac=0
  [[ $1 == *.* ]] && frac=${1#*.}
  frac="${frac}000000"
  echo $(( ${whole:-0} * 1000000 + 10#${frac:0:6} ))
}

# A pause of $1 seconds without a process: a read that times out on a pipe nobody writes to. The
# waits pause 50 times a second, several scripts at once, and a fork is dear here (each costs
# more processor time than the pause's whole round of work).
# Opened here, once, so that the waits in subshells share it.
exec {POLL_PAUSE_FD}<> <(:)
poll_pause() { read -r -t "$1" -u "$POLL_PAUSE_FD" _ || true; }

# Bounded by time, not by a count of rounds: a loaded machine stretches every round.
poll_until() {
  local deadline
  deadline=$(( $(poll_now_us) + $(poll_seconds_us "$1") ))
  shift
  while :; do
    "$@" && return 0
    local t=${EPOCHREALTIME//[.,]/}
    [ "$t" -lt "$deadline" ] || return 1
    poll_pause "${POLL_EVERY:-0.02}"
  done
}

# Xvfb picks a free display itself and writes its number once it is ready. -noreset: by default
# the server resets whenever its last client leaves (a program that quit, an xdotool call), and a
# client connecting during the reset is refused; the program then finds no display.
private_display_start() {
  local name=$1 scratch=$2
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  poll_until 10 test -s "$scratch/display" || { echo "$name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
  # Mesa's shader cache would be written to the user's cache; without a session bus the
  # accessibility bridge and dconf each print warnings at every GTK dialog.
  export MESA_SHADER_CACHE_DISABLE=true NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
  private_home "$scratch"
}

private_home() {
  local scratch=$1
  export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config"
  export XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

private_display_run() {
  local name=$1 status=0
  shift
  (
    scratch=$(mktemp -d "/tmp/curvemill-$name.XXXXXX")
    xvfb_pid=""
    trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi; rm -rf "$scratch"' EXIT
    private_display_start "$name" "$scratch"
    "$@"
  ) || status=$?
  return "$status"
}

# --all: a window must be that process's, visible and titled exactly so (xdotool's default,
# --any, takes a window meeting any one of the three).
private_display_found() {
  local pid=$1 title=$2
  PRIVATE_DISPLAY_WID=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$(private_display_pattern "$title")\$" \
    2>/dev/null | head -n 1 || true)
  [ -n "$PRIVATE_DISPLAY_WID" ] || ! kill -0 "$pid" 2>/dev/null
}
# The title as a pattern that matches it alone.
private_display_pattern() { sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }
private_display_window() {
  local name=$1 pid=$2 title=${3:-$CURVEMILL_TITLE} wid seen
  if [[ $title == ^*\$ ]]; then title=${title:1:-1}; title=${title//\\./.}; fi
  poll_until "${CURVEMILL_WINDOW_SECONDS:-20}" private_display_found "$pid" "$title" || true
  # The pattern found it; the name is compared too, letter for letter.
  if [ -n "$PRIVATE_DISPLAY_WID" ] && [ "$(xdotool getwindowname "$PRIVATE_DISPLAY_WID" 2>/dev/null)" = "$title" ]; then
    echo "$PRIVATE_DISPLAY_WID"
    return 0
  fi
  kill -0 "$pid" 2>/dev/null || { echo "$name: the window '$title' never showed: its program exited" >&2; return 1; }
  # Name what did show, so that a changed title is told from a window that never came.
  seen=""
  for wid in $(xdotool search --all --onlyvisible --pid "$pid" --name '' 2>/dev/null || true); do
    seen+=" '$(xdotool getwindowname "$wid" 2>/dev/null || true)'"
  done
  echo "$name: no window titled '$title' (the program's visible windows:${seen:- none})" >&2
  return 1
}
