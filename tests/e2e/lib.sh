#!/usr/bin/env bash
# End-to-end harness: the real binary in a private Xvfb display, driven with xdotool, watched
# through screenshots and its standard output. Source it from a test script:
#   source "$(dirname "$0")/lib.sh"; e2e_begin "$1"   # $1: the curvemill binary
# Every test gets its own display, HOME and working folder, so tests run in parallel.
set -euo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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
e2e_find_shooter() {
  E2E_SHOOTER=${E2E_WINDOW_SHOT:-}
  E2E_LOOK=${E2E_PNG_LOOK:-}
  if [ ! -x "$E2E_SHOOTER" ]; then
    E2E_SHOOTER=$E2E_TMP/window_shot
    cc -O2 -o "$E2E_SHOOTER" "$E2E_ROOT/tests/e2e/tools/window_shot.c" -lX11 -lpng ||
      e2e_fail "cannot build the screenshot tool"
  fi
  if [ ! -x "$E2E_LOOK" ]; then
    E2E_LOOK=$E2E_TMP/png_look
    cc -O2 -o "$E2E_LOOK" "$E2E_ROOT/tests/e2e/tools/png_look.c" -lpng || e2e_fail "cannot build png_look"
  fi
}

e2e_display() {
  [ -n "${E2E_SHOOTER:-}" ] || e2e_find_shooter
  private_display_start e2e "$E2E_TMP"
  E2E_XVFB=$xvfb_pid
}

# The window is mapped before the first frame is presented; the panel (never black) shows the
# first frame.
e2e_first_frame() {
  e2e_shot_quietly "$E2E_WID" "$E2E_TMP/first.png" &&
    [ "$(convert "$E2E_TMP/first.png" -crop 400x400+550+50 +repage -format '%[fx:mean>0.02]' info:)" = 1 ]
}

# Starts the program in a folder (the project root by default, where res/ is), and returns once
# its first frame shows. E2E_REDIRECT, when set, is run in the program's shell just before it
# starts, to change its standard descriptors (for instance 'exec >&-'). With E2E_FRAME_NOTES=1
# every presented frame is noted (scripts/frame-notes.c, preloaded; e2e_swaps counts them).
e2e_launch() {
  local folder=$1 preload=""
  E2E_OUT="$E2E_TMP/stdout" E2E_ERR="$E2E_TMP/stderr"
  if [ -n "${E2E_FRAME_NOTES:-}" ]; then
    [ -f "$E2E_TMP/notes.so" ] || cc -shared -fPIC -o "$E2E_TMP/notes.so" "$E2E_ROOT/scripts/frame-notes.c" -ldl ||
      e2e_fail "cannot build the frame notes"
    export CURVEMILL_NOTES="$E2E_TMP/notes"
    : >"$CURVEMILL_NOTES"
    # A sanitized build wants its runtime loaded before any other preloaded library.
    preload=$(ldd "$E2E_BIN" | awk '/libasan/ { print $3 }')
    preload="${preload:+$preload }$E2E_TMP/notes.so"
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

# The control panel "pnlMain" lies at window (500, 0) and places its widgets in its client area,
# inside the border that the skin draws. e2e_panel leaves that area's origin in E2E_PX, E2E_PY.
e2e_panel() {
  local border
  border=$(awk '$1 == "panel.border" { print $2 }' "$E2E_ROOT/res/Skin2/skin.txt" 2>/dev/null || true)
  E2E_PX=$((500 + ${border:-2})) E2E_PY=${border:-2}
}
# The slots' colours (labels, check boxes, curves), slot 0 first, as "r,g,b".
E2E_SLOT_COLOURS=(255,99,71 244,164,96 154,205,50 0,255,127 72,209,204 135,206,250 147,112,219
                  219,112,147 221,225,40 0,122,184)

# Pointer and keys. Coordinates are client-area pixels. None of them waits for the program: the X
# server hands it the events in the order they were sent, and a test then polls for what they
# should show (e2e_shot_until, e2e_wait_line, e2e_checkpoint). e2e_move's optional third argument
# is a time the pointer rests there, for behaviour that depends on time at rest (tips).
e2e_move() { xdotool mousemove --window "$E2E_WID" "$1" "$2"; [ -z "${3:-}" ] || sleep "$3"; }
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; }
e2e_key() { xdotool key --delay 30 "$@"; }
e2e_type() { xdotool type --delay 30 "$1"; }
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
# How many of the words after $1 equal it, left in E2E_TALLY.
e2e_tally() {
  local want=$1 word
  shift
  E2E_TALLY=0
  for word; do [ "$word" != "$want" ] || E2E_TALLY=$((E2E_TALLY + 1)); done
}
# Frames presented so far (E2E_FRAME_NOTES).
e2e_swaps() { e2e_count_swaps; echo "$E2E_SWAPS"; }
# The same into E2E_SWAPS, without a process: the waits below count 50 times a second.
e2e_count_swaps() {
  local notes=()
  [ -f "${CURVEMILL_NOTES:-}" ] && mapfile -t notes < "$CURVEMILL_NOTES"
  e2e_tally swap "${notes[@]/#swap */swap}"
  E2E_SWAPS=$E2E_TALLY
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
    if [ "$(e2e_windows | grep -cvxF -- "$before" || true)" -gt 0 ]; then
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
# "r g b" of one pixel of a screenshot.
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
# How many pixels of a region (WxH+X+Y) of the screenshot $1 have exactly the colour "r,g,b".
e2e_count_colour() { e2e_count_colours "$1" "$2:$3"; }
# The same for several "WxH+X+Y:r,g,b" at once: the counts, one per line.
e2e_count_colours() {
  local shot=$1
  shift
  "$E2E_LOOK" "$shot" count "$@"
}
# The bounding box (WxH+X+Y, window pixels) of the pixels of exactly the colour "r,g,b" in a
# region; nothing when there are none.
e2e_colour_box() {
  [ "$(e2e_count_colour "$1" "$2" "$3")" -gt 0 ] || return 0
  local box
  box=$(convert "$1" -crop "$2" +repage -alpha set -channel RGBA -fill none -opaque "rgb($3)" +channel \
    -alpha extract -negate -format "%@" info:)
  local region=${2#*+}
  awk -v b="$box" -v ox="${region%%+*}" -v oy="${region#*+}" 'BEGIN {
    split(b, p, /[x+]/); printf "%dx%d+%d+%d\n", p[1], p[2], p[3] + ox, p[4] + oy }'
}
# How many pixels of a region (WxH+X+Y) differ between two screenshots.
e2e_diff_count() {
  compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1 | awk '{ printf "%d\n", $1 }'
}
# Succeeds when a pixel within $5 (default 2) pixels of (x, y) has each channel within $6
# (default 10) of the colour "r,g,b".
e2e_colour_near() {
  E2E_RADIUS=${5:-2} E2E_TOLERANCE=${6:-10} e2e_colours_near "$1" "$2,$3,$4" >/dev/null
}
# The same for several spots "x,y,r,g,b" at once (one ImageMagick run), with E2E_RADIUS and
# E2E_TOLERANCE; prints the spots that have no such pixel and fails when there are any.
e2e_colours_near() {
  local shot=$1 radius=${E2E_RADIUS:-2} spot x y
  shift
  local crops=()
  for spot in "$@"; do
    IFS=, read -r x y _ <<< "$spot"
    crops+=("(" -clone 0 -crop "$((2 * radius + 1))x$((2 * radius + 1))+$((x - radius))+$((y - radius))" ")")
  done
  convert "$shot" "${crops[@]}" -delete 0 +repage -depth 8 txt:- |
    awk -v spots="$*" -v tol="${E2E_TOLERANCE:-10}" '
      /^#/ { ++n; next }
      { sub(/^[^(]*\(/, ""); sub(/\).*/, ""); split($0, c, ",")
        split(spot[n], want, ","); d = 0
        for (k = 1; k <= 3; ++k) { e = c[k] - want[k + 2]; if (e < 0) e = -e; if (e > d) d = e }
        if (d <= tol) found[n] = 1 }
      BEGIN { count = split(spots, spot, " ") }
      END { for (i = 1; i <= count; ++i) if (!found[i]) { print spot[i]; missing = 1 }
            exit missing }'
}
# The colours "r,g,b" present in a region, one per line.
e2e_colours_in() {
  convert "$1" -crop "$2" +repage -depth 8 -unique-colors txt:- |
    awk '!/^#/ { sub(/^[^(]*\(/, ""); sub(/\).*/, ""); gsub(/ /, ""); print }'
}
# Takes screenshots into $1 until the command after it succeeds, for at most E2E_POLL seconds
# (default 5); fails when it never does. Frames under load can be slow, so tests poll rather than
# sleep a fixed time. A round costs a screenshot and usually an ImageMagick run, a good part of a
# frame's processor time, so the rounds are 0.1 s apart: closer, they slow the frames they await.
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
# The complete lines printed so far, line ends removed, into the array E2E_LINE. The waits below
# look at the output every 20 ms, several tests at a time, so they read it with the shell's own
# builtins: forking is dear here, and the pipes of tr, grep and wc in every round made the
# harness cost more processor time than the program under test.
e2e_read_lines() {
  E2E_LINE=()
  [ -f "$E2E_OUT" ] && mapfile E2E_LINE < "$E2E_OUT"
  local last=$((${#E2E_LINE[@]} - 1))
  # A line still being written is not printed yet.
  [ "$last" -lt 0 ] || [[ ${E2E_LINE[last]} == *$'\n' ]] || unset "E2E_LINE[last]"
  E2E_LINE=("${E2E_LINE[@]%$'\n'}")
  E2E_LINE=("${E2E_LINE[@]%$'\r'}")
}
# How many times the line $1 has been printed, left in E2E_COUNTED.
e2e_count_quietly() {
  e2e_read_lines
  e2e_tally "$1" "${E2E_LINE[@]}"
  E2E_COUNTED=$E2E_TALLY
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
# The selection band of a text box (the kit's 80,140,230 at 0.6 over the box's 64,100,64).
E2E_SELECTION="74,124,164"
# Pixels of the band in the panel, left in E2E_BAND; looked at without a screenshot file or
# ImageMagick, so a look costs one small process. False when the window cannot be read.
e2e_count_band() { E2E_BAND=$("$E2E_SHOOTER" "$E2E_WID" 500x500+500+0 "$E2E_SELECTION" 2>/dev/null); }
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
# costs three processes; the waits below look every 50 ms.
e2e_windows() { xdotool search --all --onlyvisible --name '' 2>/dev/null | sort || true; }
# Waits for a visible window that is not the program's main window nor in the list $1 (from
# e2e_windows), larger than GTK's 1x1 helper windows and, when $2 is given, with a name matching
# the pattern $2. Leaves its id in E2E_FOUND. $3 names the window in the failure message.
e2e_new_window() {
  local wid size
  for wid in $(e2e_windows); do
    grep -qxF -- "$wid" <<< "$E2E_KNOWN" && continue
    [ -z "$2" ] || xdotool getwindowname "$wid" 2>/dev/null | grep -qE -- "$2" || continue
    size=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ -n "$size" ] && [ "$size" != 1x1 ] || continue
    E2E_FOUND=$wid
    return 0
  done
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
e2e_window_gone() { ! e2e_windows | grep -qxF -- "$1"; }
e2e_wait_closed() { POLL_EVERY=0.05 e2e_poll 15 e2e_window_gone "$1" || e2e_fail "the window $1 stayed open"; }
# Waits until the window $1 has the keyboard focus (nobody else gives it when there is no window
# manager; the program's dialogs take it themselves once mapped).
e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }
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
