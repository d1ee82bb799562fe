#!/usr/bin/env bash
# The process's limits set low with ulimit. With room for only a few more open files, Ctrl+P and
# F1 do not start a dialog (GTK would end the process at the first icon it cannot open): one line
# on standard error says so and the program goes on. A soft limit below the hard one is raised at
# start-up, so there the dialog opens. A save past the file size limit fails and the program goes
# on. With too little memory for the first frame the program ends with one line and status 1,
# never an abort; with too little for a paste, the paste is refused and the program goes on.
source "$(dirname "$0")/lib.sh"
e2e_begin_display "$1"

# Only 10 files: the program starts, but a dialog would not have room.
E2E_REDIRECT="ulimit -n 10" e2e_launch "$E2E_ROOT"
e2e_click_behind "${E2E_EXPR[1]}"  # slot 1's box, holding x*x, for the checkpoints
for key in "ctrl p" "F1"; do
  errors=$(grep -c '^no dialog: ' "$E2E_ERR" || true)
  if [ "$key" = F1 ]; then e2e_key F1; else e2e_chord ctrl p; fi
  deadline=$(e2e_deadline 10)
  until [ "$(grep -c '^no dialog: ' "$E2E_ERR" || true)" -gt "$errors" ]; do
    e2e_alive || e2e_fail "$key under a limit of 10 open files ended the program: $(tail -n 3 "$E2E_ERR")"
    e2e_in_time "$deadline" || e2e_fail "$key under a limit of 10 open files said nothing"
    sleep 0.05
  done
  e2e_checkpoint 'x*x'
done
[ "$(grep -c '' "$E2E_ERR")" -eq 2 ] || e2e_fail "more than one line for each refused dialog: $(cat "$E2E_ERR")"
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"

# Only the soft limit lowered: raised again at start-up, and the dialog opens.
E2E_REDIRECT="ulimit -S -n 10" e2e_launch "$E2E_ROOT"
E2E_MARKS=0  # a new run, a new output
e2e_click_behind "${E2E_EXPR[1]}"
e2e_chord ctrl p
e2e_wait_window "" '^Save Image$' "the save dialog under a lowered soft limit"
dialog=$E2E_FOUND
e2e_wait_focus "$dialog"
xdotool key Escape
e2e_wait_closed "$dialog"
e2e_checkpoint 'x*x'
! grep -q '^no dialog: ' "$E2E_ERR" || e2e_fail "the soft limit was not raised: $(cat "$E2E_ERR")"
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"

# A file size limit of 2 KiB, below any saved plot's size: a save over a file and to a new name
# fail as on a full disk, with nothing printed, the old file kept and nothing left beside it, and
# the program goes on (the kernel's SIGXFSZ would end it).
limited="$E2E_TMP/limited"
mkdir -p "$limited"
printf 'old contents\n' > "$limited/plot.png"
cp "$limited/plot.png" "$E2E_TMP/limited-before.png"
E2E_REDIRECT="ulimit -f 2" e2e_launch "$E2E_ROOT"
E2E_MARKS=0
e2e_click_behind "${E2E_EXPR[1]}"
for name in plot.png new.png; do
  e2e_save_as "$limited/$name"
  if e2e_gone; then
    e2e_wait_exit
    e2e_fail "saving $name past the file size limit ended the program with status $E2E_STATUS, leaving: $(cd "$limited" && ls -A | xargs)"
  fi
  e2e_checkpoint 'x*x'
done
[ "$(e2e_count Saved)" -eq 0 ] || e2e_fail "Saved printed past the file size limit"
cmp -s "$limited/plot.png" "$E2E_TMP/limited-before.png" || e2e_fail "the old file changed past the file size limit"
[ "$(cd "$limited" && ls -A | xargs)" = plot.png ] || e2e_fail "left beside the old file: $(cd "$limited" && ls -A | xargs)"
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"

# Address space of about 270 MB, where the first frame's drawing buffers no longer fit, and
# around it. No run may end in an uncaught exception, and one at least must end with the
# program's own line and status 1. (Lower, the OpenGL context cannot be made, which also ends with
# a line and status 1; at some limits Mesa's renderer itself crashes or stalls while the context
# is made, before the program draws anything: those runs are only noted.) AddressSanitizer
# reserves terabytes of address space for itself, so a sanitized build is not tried. The runs are
# started together: a run that has room goes on until the 8 s are up, and one after the other
# they took most of the test's time.
if grep -q __asan_init "$E2E_BIN"; then
  echo "SKIPPED the memory limit: a sanitized build cannot run under ulimit -v" >&2
else
  out_of_memory=0 limits=(240000 250000 260000 270000 280000 290000 300000) runs=()
  for limit in "${limits[@]}"; do
    ( cd "$E2E_ROOT" && exec {POLL_PAUSE_FD}<&- && ulimit -v "$limit" && exec timeout -s KILL 8 "$E2E_BIN" ) \
      >/dev/null 2>"$E2E_TMP/memory-err-$limit" &
    runs+=($!)
    e2e_track $!
  done
  for k in "${!limits[@]}"; do
    limit=${limits[k]} status=0
    wait "${runs[k]}" || status=$?
    ! grep -q 'terminate called' "$E2E_TMP/memory-err-$limit" ||
      e2e_fail "under ulimit -v $limit: $(grep -A1 'terminate called' "$E2E_TMP/memory-err-$limit" | tr '\n' ' ')"
    last=$(tail -n 1 "$E2E_TMP/memory-err-$limit")
    if [ "$status" -eq 1 ] && [ "$last" = "curvemill: out of memory" ]; then
      out_of_memory=$((out_of_memory + 1))
    elif [ "$status" -ne 1 ] || [[ $last != "curvemill: "* ]]; then
      echo "NOTE under ulimit -v $limit: status $status, '$last'" >&2
    fi
  done
  [ "$out_of_memory" -gt 0 ] || e2e_fail "no limit tried ran out of memory in the program itself"

  # A paste of 60 MB, within the clipboard reader's 64 MiB, under an address space 48 MB larger
  # than the program takes once started: reading it, printing it and putting it into the box
  # cannot all be held. It is refused like a failed read (nothing printed, the box and its
  # selection as they were), and the program goes on: it copies, and pastes a small text after.
  E2E_MARKS=0
  e2e_launch "$E2E_ROOT"
  started_kb=$(awk '$1 == "VmSize:" { print $2 }' "/proc/$E2E_PID/status")
  e2e_stop
  limit=$((started_kb + 49152))
  awk 'BEGIN { for (i = 0; i < 4000000; ++i) printf "x*1.5+sin(x)/2+" }' > "$E2E_TMP/big"
  xclip -quiet -i -selection clipboard < "$E2E_TMP/big" >/dev/null 2>&1 &
  e2e_track $!
  served() { timeout 30 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$E2E_TMP/big"; }
  e2e_poll 30 served || e2e_fail "xclip did not take the clipboard"
  E2E_REDIRECT="ulimit -v $limit" e2e_launch "$E2E_ROOT"
  e2e_click_behind "${E2E_EXPR[1]}"  # slot 1's box, holding x*x
  e2e_select shift+Left shift+Left
  e2e_chord ctrl v
  # Handled once the paste has given up: the copy of the selection it left.
  e2e_chord ctrl c
  e2e_poll 30 e2e_counted "Added Clip: *x" 1 ||
    e2e_fail "no answer after a paste of 60 MB under ulimit -v $limit: $(tail -n 1 "$E2E_ERR")"
  ! grep -aq '^pasted Clip: ' "$E2E_OUT" || e2e_fail "a paste memory could not hold was printed"
  e2e_checkpoint 'x*x'
  e2e_clip_put "sin(x)"
  e2e_select shift+Home
  e2e_chord ctrl v
  e2e_wait_line "pasted Clip: sin(x)"
  E2E_MARKS=0  # the copies of the new text
  e2e_checkpoint 'sin(x)'
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after a paste under ulimit -v $limit"
  echo "a paste of 60 MB under ulimit -v $limit: refused, and the program went on" >&2
fi
echo "faults, limits: ok"
