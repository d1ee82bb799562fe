# Sourced by the measuring scripts: starts a private virtual display (Xvfb) for this script alone
# and points DISPLAY, HOME and the desktop's settings at it, so that nothing of the user's session
# takes part in a measurement.
# Usage: private_display_start <name for messages> <scratch folder>. Leaves Xvfb's pid in
# xvfb_pid for the caller's clean-up; exits the script when Xvfb does not start.
# private_display_window <name for messages> <pid> <title pattern> prints the id of that
# process's visible window once it shows (fails when the process ends or after ten seconds).
private_display_start() {
  local name=$1 scratch=$2
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 250); do [ -s "$scratch/display" ] && break; sleep 0.02; done
  [ -s "$scratch/display" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
  export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/.cache" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
  export MESA_SHADER_CACHE_DISABLE=true
  mkdir -p "$HOME"
}

private_display_window() {
  local name=$1 pid=$2 title=$3 wid=""
  for _ in $(seq 1 500); do
    wid=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || { echo "$name: the window $title never showed: its program exited" >&2; return 1; }
    sleep 0.02
  done
  echo "$name: no window $title" >&2
  return 1
}
