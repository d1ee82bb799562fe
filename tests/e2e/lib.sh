#!/usr/bin/env bash
# End-to-end harness: the real binary in a private Xvfb display, driven with xdotool, watched
# through screenshots and its standard output. Source it from a test script:
#   source "$(dirname "$0")/lib.sh"; e2e_begin "$1"   # $1: the curvemill binary
# Every test gets its own display, HOME and working folder, so tests run in parallel.
set -euo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The program the test was given (sourced without arguments, lib.sh sees the script's), beside
# which a build keeps its test tools.
E2E_GIVEN_BIN=${1:-}
# The display, the window wait and poll_until, shared with the measuring scripts.
source "$E2E_ROOT/scripts/private-display.sh"

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_OUT:-}" ] && [ -f "$E2E_OUT" ]; then
    echo "--- program output ---" >&2; tr -d '\r' < "$E2E_OUT" | tail -n 20 >&2
  fi
  if [ -n "${E2E_ERR:-}" ] && [ -f "$E2E_ERR" ]; then
    echo "--- program errors ---" >&2; tail -n 20 "$E2E_ERR" >&2
  fi
  exit 1
}

# Helper processes a test started (xclip serving the clipboard, ...), killed with the program.
E2E_HELPERS=()
e2e_track() { E2E_HELPERS+=("$1"); }

e2e_cleanup() {
  e2e_stop
  # Reaped here so that the shell reports no killed job.
  if [ -n "${E2E_XVFB:-}" ]; then { kill -9 "$E2E_XVFB" && wait "$E2E_XVFB"; } 2>/dev/null || true; fi
  local pid
  for pid in "${E2E_HELPERS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [ -n "${E2E_TMP:-}" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_TMP"; fi
}

# Starts the display and the program. Leaves E2E_WID (its window), E2E_OUT, E2E_TMP.
e2e_begin() {
  e2e_begin_display "$1"
  e2e_launch "${2:-$E2E_ROOT}"
}

# Only the display, for a test that sets it up before starting the program with e2e_launch.
e2e_begin_display() {
  E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  e2e_display
}

# The screenshot tools (tests/e2e/tools/): CTest names the ones the build made; a test run by
# hand, against any binary, builds its own.
e2e_find_tools() {
  E2E_SHOOTER=${E2E_WINDOW_SHOT:-}
  E2E_LOOK=${E2E_PNG_LOOK:-}
  E2E_LISTER=${E2E_WINDOW_LIST:-}
  if [ ! -x "$E2E_SHOOTER" ]; then
    E2E_SHOOTER=$E2E_TMP/window_shot
    cc -O2 -o "$E2E_SHOOTER" "$E2E_ROOT/tests/e2e/tools/window_shot.c" -lX11 -lpng ||
      e2e_fail "cannot build the screenshot tool"
  fi
  if [ ! -x "$E2E_LISTER" ]; then
    E2E_LISTER=$E2E_TMP/window_list
    cc -O2 -o "$E2E_LISTER" "$E2E_ROOT/tests/e2e/tools/window_list.c" -lX11 || e2e_fail "cannot build window_list"
  fi
  if [ ! -x "$E2E_LOOK" ]; then
    E2E_LOOK=$E2E_TMP/png_look
    cc -O2 -o "$E2E_LOOK" "$E2E_ROOT/tests/e2e/tools/png_look.c" -lpng || e2e_fail "cannot build png_look"
  fi
  e2e_load_facts
}

# What the tests look for in the window, from the application itself (software_pictures
# --facts, tests/gfx/tool/): the slots' colours E2E_SLOT_COLOURS ("r,g,b", slot 0 first), the
# selection band's colour E2E_SELECTION, the panel's area E2E_PANEL and its client origin E2E_PX,
# E2E_PY, and the areas (WxH+X+Y, window pixels) of the widgets: E2E_ENABLE, E2E_EXPR, E2E_BOLD
# (one per slot), E2E_SLIDER, E2E_MIN, E2E_MAX (one per parameter) and E2E_ERROR_BOX. CTest writes
# them once a run into the build folder (E2E_FACTS); a test run by hand asks the tool beside the
# program it was given (or SOFTWARE_PICTURES).
e2e_load_facts() {
  local facts=${E2E_FACTS:-}
  if [ ! -s "$facts" ]; then
    local tool=${SOFTWARE_PICTURES:-}
    [ -n "$tool" ] || for tool in "$(dirname "$E2E_GIVEN_BIN")" "$(dirname "${E2E_BIN:-.}")"; do
      tool=$tool/tests/software_pictures
      [ ! -x "$tool" ] || break
    done
    [ -x "$tool" ] || e2e_fail "no software_pictures beside the program to tell the panel's facts (set SOFTWARE_PICTURES)"
    facts=$E2E_TMP/facts.sh
    (cd "$E2E_ROOT" && "$tool" --facts "$facts") || e2e_fail "software_pictures could not tell the panel's facts"
  fi
  source "$facts"
}

e2e_display() {
  [ -n "${E2E_SHOOTER:-}" ] || e2e_find_tools
  private_display_start e2e "$E2E_TMP"
  E2E_XVFB=$xvfb_pid
}

# The window is mapped before the first frame is presented; the panel (never black) shows the
# first frame.
e2e_first_frame() {
  local grey
  grey=$("$E2E_SHOOTER" "$E2E_WID" - mean 400x400+550+50 2>/dev/null) && [ "$grey" -gt 5 ]
}

# Starts the program in a folder (the project root by default, where res/ is), and returns once
# its first frame shows. E2E_REDIRECT, when set, is run in the program's shell just before it
# starts, to change its standard descriptors (for instance 'exec >&-'). With E2E_FRAME_NOTES=1
# every presented frame is noted (scripts/frame-notes.c, preloaded; e2e_swaps counts them).
e2e_launch() {
  local folder=$1 preload=""
  E2E_OUT="$E2E_TMP/stdout" E2E_ERR="$E2E_TMP/stderr"
  # What was read of an earlier program's output and frame notes is forgotten.
  e2e_unfollow OUT
  e2e_unfollow NOTES
  E2E_LINE=() E2E_COUNTED_AT=() E2E_COUNTED_N=() E2E_SWAPS_SEEN=0
  if [ -n "${E2E_FRAME_NOTES:-}" ]; then
    # CTest names the library the build made; a test run by hand builds its own.
    local notes=${E2E_FRAME_NOTES_LIB:-}
    if [ ! -f "$notes" ]; then
      notes=$E2E_TMP/notes.so
      [ -f "$notes" ] || cc -shared -fPIC -o "$notes" "$E2E_ROOT/scripts/frame-notes.c" -ldl ||
        e2e_fail "cannot build the frame notes"
    fi
    export CURVEMILL_NOTES="$E2E_TMP/notes"
    : >"$CURVEMILL_NOTES"
    # A sanitized build wants its runtime loaded before any other preloaded library.
    preload=$(ldd "$E2E_BIN" | awk '/libasan/ { print $3 }')
    preload="${preload:+$preload }$notes"
  fi
  # The program gets none of the harness's own descriptors (the pause pipe).
  ( cd "$folder" && exec {POLL_PAUSE_FD}<&- && eval "${E2E_REDIRECT:-}" && if [ -n "$preload" ]; then export LD_PRELOAD="$preload"; fi &&
    exec "$E2E_BIN" ) >"$E2E_OUT" 2>"$E2E_ERR" &
  E2E_PID=$!
  E2E_WID=$(private_display_window e2e "$E2E_PID" 2>"$E2E_TMP/window-wait") ||
    e2e_fail "$(cat "$E2E_TMP/window-wait")"
  e2e_poll 20 e2e_first_frame || e2e_fail "the window never showed its first frame"
}

# Ends the program started last, so that another can be started in the same display.
e2e_stop() {
  if [ -n "${E2E_PID:-}" ]; then { kill -9 "$E2E_PID" && wait "$E2E_PID"; } 2>/dev/null || true; fi
  E2E_PID=""
}

# The parts of an area WxH+X+Y, into E2E_AW, E2E_AH, E2E_AX, E2E_AY.
e2e_area() { IFS='x+' read -r E2E_AW E2E_AH E2E_AX E2E_AY <<< "$1"; }
# An area grown by $2 pixels on every side (shrunk, when negative).
e2e_grown() {
  e2e_area "$1"
  echo "$((E2E_AW + 2 * $2))x$((E2E_AH + 2 * $2))+$((E2E_AX - $2))+$((E2E_AY - $2))"
}
# A click in the middle of the widget with the area $1 (E2E_ENABLE[i], E2E_BOLD[i], ...).
e2e_click_middle() { e2e_area "$1"; e2e_click $((E2E_AX + E2E_AW / 2)) $((E2E_AY + E2E_AH / 2)); }
# A click into the text box with the area $1, behind its text: the cursor goes to the end.
e2e_click_behind() { e2e_area "$1"; e2e_click $((E2E_AX + E2E_AW - 10)) $((E2E_AY + E2E_AH / 2)); }
# Switches slot $1 on or off with its enable box.
e2e_click_enable() { e2e_click_middle "${E2E_ENABLE[$1]}"; }

# Pointer and keys. Coordinates are client-area pixels. None of them waits for the program: the X
# server hands it the events in the order they were sent, and a test then polls for what they
# should show (e2e_shot_until, e2e_wait_line, e2e_checkpoint). e2e_move's optional third argument
# is a time the pointer rests there, for behaviour that depends on time at rest (tips).
e2e_move() { xdotool mousemove --window "$E2E_WID" "$1" "$2"; [ -z "${3:-}" ] || sleep "$3"; }
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; }
e2e_key() { xdotool key --delay 12 "$@"; }
e2e_type() { xdotool type --delay 12 "$1"; }
# A chord held across frames, as a person would press it.
e2e_chord() { xdotool keydown "$1" sleep 0.05 key "$2" sleep 0.05 keyup "$1"; }
# Waits until the program has drawn what it was given: two screenshots in a row show the same
# picture, the frame-rate figure (which changes once a second) aside. The argument, once a fixed
# time, is ignored. On a heavily loaded machine a frame can take a second and a screenshot as
# long, so the wait may be long; it ends as soon as the picture is still.
e2e_frames() {
  E2E_STILL_LAST=""
  # Two looks at least 0.2 s apart: closer, both can fall before a slow (sanitized, loaded) frame
  # has drawn what it was given.
  POLL_EVERY=0.2 e2e_poll 30 e2e_same_picture_twice || e2e_fail "the window's picture never came to rest in 30 s"
}
e2e_same_picture_twice() {
  local signature
  signature=$("$E2E_SHOOTER" "$E2E_WID" 2>/dev/null) || return 1
  [ -n "$signature" ] || return 1
  [ "$signature" = "$E2E_STILL_LAST" ] && return 0
  E2E_STILL_LAST=$signature
  return 1
}
# Frames presented so far (E2E_FRAME_NOTES).
e2e_swaps() { e2e_count_swaps; echo "$E2E_SWAPS"; }
# The same into E2E_SWAPS, without a process: the waits below count 50 times a second, and read
# only the notes written since they last looked (e2e_follow).
e2e_count_swaps() {
  local line
  E2E_SWAPS=0
  [ "$BASHPID" != "$$" ] || E2E_SWAPS=${E2E_SWAPS_SEEN:-0}
  e2e_follow NOTES "${CURVEMILL_NOTES:-}"
  for line in "${E2E_FOLLOWED[@]}"; do [[ $line != "swap "* ]] || E2E_SWAPS=$((E2E_SWAPS + 1)); done
  [ "$BASHPID" != "$$" ] || E2E_SWAPS_SEEN=$E2E_SWAPS
}
# Whether the frame that took an input has been presented, given the frames presented ($1) and
# the picture without the frame-rate figure ($2) before it: two frames presented since (one may
# be the figure's change, once a second at most), or one and the picture no longer the same. A
# still picture is not presented again, so after an input there may be that one frame alone.
e2e_swapped_since() {
  e2e_count_swaps
  [ "$E2E_SWAPS" -ge "$(($1 + 2))" ] && return 0
  [ "$E2E_SWAPS" -ge "$(($1 + 1))" ] && [ -n "${2:-}" ] || return 1
  local now
  now=$("$E2E_SHOOTER" "$E2E_WID" 2>/dev/null) && [ -n "$now" ] && [ "$now" != "$2" ]
}
# Moves the pointer to a place where the picture changes (over the plot the read-out follows the
# pointer; off it, the read-out goes) and waits until the frame that shows the move has been
# presented (e2e_swapped_since). The move has been handled, and the next input lands in a later
# frame.
e2e_move_seen() { e2e_seen "the pointer moved to ($1, $2)" e2e_move "$1" "$2"; }
# Clicks at ($1, $2), where a click changes the picture (it moves the focus, switches a slot),
# and waits the same way: the click has been handled, so a Control chord sent next, which the
# program runs before the frame's clicks and keys reach the widgets, finds the focus it gave.
e2e_click_seen() { e2e_seen "the click at ($1, $2)" e2e_click "$1" "$2"; }
# Runs the input command after $1 and waits until the frame that took it has been presented.
e2e_seen() {
  local what=$1 before picture
  shift
  before=$(e2e_swaps)
  picture=$("$E2E_SHOOTER" "$E2E_WID" 2>/dev/null) || picture=""
  "$@"
  e2e_poll 30 e2e_swapped_since "$before" "$picture" || e2e_fail "no frames were presented after $what"
}
# Types a file name into a GTK file dialog. GTK checks a typed name asynchronously and enables
# Save only then (Return before that does nothing); it prints nothing and its button shows no
# state a screenshot tells reliably, so this is the one fixed wait left: 200 ms were enough on an
# idle machine, twice that under load.
e2e_dialog_name() { e2e_type "$1"; sleep 0.4; }
# Saves the plot to $1 through the save dialog (Control+P), confirming a replacement when the
# dialog asks, and waits until the dialog has closed.
e2e_save_as() {
  local before dialog
  e2e_chord ctrl p
  e2e_wait_window "" '^Save Image$'
  dialog=$E2E_FOUND
  e2e_wait_focus "$dialog"
  e2e_dialog_name "$1"
  before=$(e2e_windows)
  xdotool key Return
  # The dialog closes, or first asks whether to replace the file (answered with Return).
  # GTK is slow in a sanitized build on a busy machine.
  e2e_closed_or_asking() {
    e2e_window_gone "$dialog" && return 0
    if e2e_any_new "$before"; then
      xdotool key Return
      before=$(e2e_windows)
    fi
    return 1
  }
  e2e_poll 15 e2e_closed_or_asking || e2e_fail "the save dialog for $1 stayed open"
}
# e2e_park puts the pointer off the window. Without a window manager the keyboard focus reverts
# to the root when a dialog goes away, and keys then reach whatever window is under the pointer:
# with the pointer parked, keys reach the program only when it took the focus back. Above the
# window's top-right corner, because SDL reports a pointer that left the window at the nearest
# edge pixel, here (999, 0) in the panel, away from the plot square and its read-out.
e2e_park() { xdotool mousemove 1275 5; }

# A screenshot of the client area.
e2e_shot() { e2e_shot_quietly "$E2E_WID" "$1" || e2e_fail "screenshot failed"; }
# A screenshot of the window $1 into $2, failing quietly when it cannot be taken.
e2e_shot_quietly() { "$E2E_SHOOTER" "$1" "$2" 2>/dev/null; }
# Questions about a screenshot file $1, answered by png_look one line each (the queries of
# tests/e2e/tools/picture_look.h: count, mean, hash, differ, ...).
e2e_look() { "$E2E_LOOK" "$@"; }
# How many pixels of a region (WxH+X+Y) of the screenshot $1 have exactly the colour "r,g,b".
e2e_count_colour() { e2e_count_colours "$1" "$2:$3"; }
# The same for several "WxH+X+Y:r,g,b" at once: the counts, one per line.
e2e_count_colours() {
  local shot=$1 region queries=()
  shift
  for region; do queries+=(count "$region"); done
  e2e_look "$shot" "${queries[@]}"
}
# How many pixels of a region (WxH+X+Y) differ between two screenshots, the region $4 (the
# frame-rate figure's corner, say) left out.
e2e_diff_count() { e2e_look "$1" differ "$2" "$3" "${4:--}"; }
# The frame-rate figure's corner, which changes from frame to frame.
E2E_RATE_CORNER=40x14+0+0
# Succeeds when a pixel within $5 (default 2) pixels of (x, y) has each channel within $6
# (default 10) of the colour "r,g,b".
e2e_colour_near() {
  E2E_RADIUS=${5:-2} E2E_TOLERANCE=${6:-10} e2e_colours_near "$1" "$2,$3,$4" >/dev/null
}
# The same for several spots "x,y,r,g,b" at once (one look), with E2E_RADIUS and E2E_TOLERANCE;
# prints the spots that have no such pixel and fails when there are any.
e2e_colours_near() {
  local shot=$1 spot queries=() found missing=0 k=0
  shift
  for spot; do queries+=(near "${E2E_RADIUS:-2}" "${E2E_TOLERANCE:-10}" "$spot"); done
  mapfile -t found < <(e2e_look "$shot" "${queries[@]}")
  for spot; do
    [ "${found[k]:-0}" = 1 ] || { echo "$spot"; missing=1; }
    k=$((k + 1))
  done
  return "$missing"
}
# The colours "r,g,b" present in a region, one per line.
e2e_colours_in() { e2e_look "$1" colours "$2" | tr ' ' '\n'; }
# Takes screenshots into $1 until the command after it succeeds, for at most E2E_POLL seconds
# (default 5); fails when it never does. Frames under load can be slow, so tests poll rather than
# sleep a fixed time. A round costs a screenshot and usually a look at it, so the rounds are 0.1 s
# apart: closer, they would slow the frames they await.
e2e_shot_until() {
  E2E_SHOT=$1
  shift
  POLL_EVERY=0.1 e2e_poll "${E2E_POLL:-5}" e2e_shot_and "$@"
}
e2e_shot_and() { e2e_shot "$E2E_SHOT" && "$@"; }

# The one deadline wait of the tests: poll_until (scripts/private-display.sh).
e2e_poll() { poll_until "$@"; }

# The program's standard output, line ends removed.
e2e_lines() { tr -d '\r' < "$E2E_OUT"; }
# The complete lines of the file $2 written since the last call for the same name $1, line ends
# removed, into the array E2E_FOLLOWED. The waits look at the program's output and frame notes
# every 20 ms, several tests at a time, so they read them with the shell's own builtins (forking
# is dear here: the pipes of tr, grep and wc in every round once made the harness cost more
# processor time than the program under test), and only what is new: a paste of megabytes is
# printed on one line. The file stays open between calls; a subshell, whose reads would move that
# shared offset, reads the whole file on a descriptor of its own instead. A line still being
# written is not complete yet. e2e_unfollow forgets a file (the program started again).
e2e_follow() {
  local name=$1 file=$2 fd line partial
  E2E_FOLLOWED=()
  [ -n "$file" ] && [ -f "$file" ] || return 0
  if [ "$BASHPID" != "$$" ]; then
    exec {fd}<"$file"
    partial=""
  else
    local fd_var=E2E_FOLLOW_FD_$name partial_var=E2E_FOLLOW_PARTIAL_$name
    [ -n "${!fd_var:-}" ] || { exec {fd}<"$file"; printf -v "$fd_var" %s "$fd"; }
    fd=${!fd_var} partial=${!partial_var:-}
  fi
  while IFS= read -r -u "$fd" line; do
    line=$partial$line partial=""
    E2E_FOLLOWED+=("${line%$'\r'}")
  done
  partial+=$line
  if [ "$BASHPID" != "$$" ]; then exec {fd}<&-; else printf -v "$partial_var" %s "$partial"; fi
}
e2e_unfollow() {
  local fd_var=E2E_FOLLOW_FD_$1 fd
  fd=${!fd_var:-}
  [ -z "$fd" ] || exec {fd}<&-
  unset "E2E_FOLLOW_FD_$1" "E2E_FOLLOW_PARTIAL_$1"
}
# The complete lines printed so far, line ends removed, in the array E2E_LINE. In a subshell the
# whole output is read again (e2e_follow).
E2E_LINE=()
e2e_read_lines() {
  [ "$BASHPID" = "$$" ] || E2E_LINE=()
  e2e_follow OUT "${E2E_OUT:-}"
  E2E_LINE+=("${E2E_FOLLOWED[@]}")
}
# How many times the line $1 has been printed, left in E2E_COUNTED. Each text's count so far is
# kept, so a wait compares only the lines printed since its last look.
declare -A E2E_COUNTED_AT=() E2E_COUNTED_N=()
e2e_count_quietly() {
  e2e_read_lines
  local key="line:$1" k n
  k=${E2E_COUNTED_AT[$key]:-0} n=${E2E_COUNTED_N[$key]:-0}
  for ((; k < ${#E2E_LINE[@]}; ++k)); do [[ ${E2E_LINE[k]} != "$1" ]] || n=$((n + 1)); done
  E2E_COUNTED_AT[$key]=$k E2E_COUNTED_N[$key]=$n
  E2E_COUNTED=$n
}
# Waits until a line equal to $1 has been printed.
e2e_printed() { e2e_count_quietly "$1"; [ "$E2E_COUNTED" -gt 0 ]; }
e2e_wait_line() { e2e_poll 10 e2e_printed "$1" || e2e_fail "the line '$1' was never printed"; }
# Waits until at least $1 lines have been printed.
e2e_has_lines() { e2e_read_lines; [ "${#E2E_LINE[@]}" -ge "$1" ]; }
e2e_wait_lines() {
  e2e_poll 10 e2e_has_lines "$1" || e2e_fail "only $(e2e_lines | wc -l) lines were printed, not $1"
}
e2e_alive() { kill -0 "$E2E_PID" 2>/dev/null; }
# Waits for the program to end and leaves its exit status in E2E_STATUS.
e2e_gone() { ! e2e_alive; }
e2e_wait_exit() {
  e2e_poll 10 e2e_gone || e2e_fail "the program did not exit"
  E2E_STATUS=0
  wait "$E2E_PID" 2>/dev/null || E2E_STATUS=$?
  E2E_PID=""
}

# Waits until the line $1 has been printed $2 times; $3 explains a failure.
e2e_counted() { e2e_count_quietly "$1"; [ "$E2E_COUNTED" -ge "$2" ]; }
e2e_wait_count() {
  e2e_poll 10 e2e_counted "$1" "$2" && return 0
  e2e_fail "${3:-the line '$1' was printed $(e2e_count "$1") times, not $2}"
}
e2e_count() { e2e_count_quietly "$1"; echo "$E2E_COUNTED"; }
# Waits until more than $1 lines have been printed.
e2e_wait_more_lines() {
  e2e_poll 10 e2e_has_lines $(($1 + 1)) || e2e_fail "nothing was printed after line $1"
}

# Proves that keys reach the program and that everything before them has been handled: copying
# the whole text of the focused box, which holds $1, prints a line once more.
E2E_MARKS=0
# Pixels of the selection band (E2E_SELECTION) in the panel, left in E2E_BAND; looked at without
# a screenshot file, so a look costs one small process. False when the window cannot be read.
e2e_count_band() { E2E_BAND=$("$E2E_SHOOTER" "$E2E_WID" - count "$E2E_PANEL:$E2E_SELECTION" 2>/dev/null); }
e2e_selection_shown() { e2e_count_band && [ "$E2E_BAND" -gt 0 ]; }
e2e_selection_gone() { e2e_count_band && [ "$E2E_BAND" -eq 0 ]; }
# Puts the cursor of the focused box at the end of its text and waits until no selection is drawn.
e2e_deselect() {
  e2e_key End
  POLL_EVERY=0.05 e2e_poll 10 e2e_selection_gone ||
    e2e_fail "keys do not reach the program (End left the selection)"
}
# Selects with the keys given, from the end of the focused box's text, and waits until the
# selection is drawn.
e2e_select() {
  e2e_deselect
  e2e_key "$@"
  POLL_EVERY=0.05 e2e_poll 10 e2e_selection_shown ||
    e2e_fail "keys do not reach the program ($* selected nothing)"
}
e2e_checkpoint() {
  E2E_MARKS=$((E2E_MARKS + 1))
  # After a dialog the program takes the keyboard focus back itself; keys sent before it has are
  # lost, as a person's would be.
  e2e_wait_focus "$E2E_WID"
  # The program runs Control+C before the frame's keys reach the box, so the selection must be
  # drawn before Control goes down; a still picture proves nothing, as a loaded frame may not
  # have come yet. End clears a selection left by the last checkpoint (once it shows gone, the
  # selection that then shows is this one's), and puts the cursor where Shift+Home selects all.
  e2e_select shift+Home
  e2e_chord ctrl c
  e2e_wait_count "Added Clip: $1" "$E2E_MARKS" "keys do not reach the program (Ctrl+C number $E2E_MARKS printed nothing)"
}

# A moment $1 seconds from now, and whether it is still ahead: for the few waits that do more
# than poll one condition (e2e_poll is the rule).
e2e_deadline() { echo $(( $(poll_now_us) + $(poll_seconds_us "$1") )); }
e2e_in_time() { [ "$(poll_now_us)" -lt "$1" ]; }

# Other windows (dialogs, message boxes). Ids of the visible windows now, one per line. A look
# costs one small process (tests/e2e/tools/window_list.c); the waits below look every 50 ms.
e2e_windows() { "$E2E_LISTER" ids 2>/dev/null || true; }
# Whether the id $1 is among the lines of $2.
e2e_listed() { [[ $'\n'$2$'\n' == *$'\n'$1$'\n'* ]]; }
# Whether a window is visible now that is not among the lines of $1 (from e2e_windows).
e2e_any_new() {
  local wid
  for wid in $(e2e_windows); do e2e_listed "$wid" "$1" || return 0; done
  return 1
}
# Waits for a visible window that is not the program's main window nor in the list $1 (from
# e2e_windows), larger than GTK's 1x1 helper windows and, when $2 is given, with a name matching
# the pattern $2. Leaves its id in E2E_FOUND. $3 names the window in the failure message.
e2e_new_window() {
  local wid size name windows
  windows=$("$E2E_LISTER" 2>/dev/null || true)
  while read -r wid size name; do
    [ -n "$wid" ] || continue
    e2e_listed "$wid" "$E2E_KNOWN" && continue
    [ -z "$2" ] || [[ $name =~ $2 ]] || continue
    [ "$size" != 1x1 ] || continue
    E2E_FOUND=$wid
    return 0
  done <<< "$windows"
  e2e_alive || e2e_fail "the program exited while $1 was awaited"
  return 1
}
e2e_wait_window() {
  E2E_KNOWN="$E2E_WID"$'\n'"$1"
  local what=${3:-a window '${2:-}'}
  POLL_EVERY=0.05 e2e_poll 10 e2e_new_window "$what" "${2:-}" || e2e_fail "$what did not appear"
}
# Waits until the window $1 is no longer on screen (a dialog answered on a loaded machine, or in a
# sanitized build, can take several seconds to go).
e2e_window_gone() { ! e2e_listed "$1" "$(e2e_windows)"; }
e2e_wait_closed() { POLL_EVERY=0.05 e2e_poll 15 e2e_window_gone "$1" || e2e_fail "the window $1 stayed open"; }
# Waits until the window $1 has the keyboard focus (nobody else gives it when there is no window
# manager; the program's dialogs take it themselves once mapped).
e2e_has_focus() { [ "$("$E2E_LISTER" focus 2>/dev/null || true)" = "$1" ]; }
e2e_wait_focus() { POLL_EVERY=0.05 e2e_poll 5 e2e_has_focus "$1" || e2e_fail "the window $1 never got the keyboard focus"; }

# The CLIPBOARD selection of the test's display, seen from another program.
# xclip keeps serving the text until someone else takes the selection; -quiet keeps it in the
# foreground, so its id is known and the cleanup can end it.
e2e_clip_put() {
  printf '%s' "$1" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
  e2e_track $!
  # xclip returns before it owns the selection.
  e2e_poll 3 e2e_clip_is "$1" || e2e_fail "xclip did not take the clipboard"
}
e2e_clip_is() { [ "$(e2e_clip_get)" = "$1" ]; }
e2e_clip_get() { timeout 2 xclip -o -selection clipboard 2>/dev/null || true; }

# Mean row of the coloured pixels (curves; the grid and the texts are grey) in column $2 of the
# plot square of screenshot $1, or "none".
e2e_curve_row() { "$E2E_LOOK" "$1" curve-row "$2"; }
