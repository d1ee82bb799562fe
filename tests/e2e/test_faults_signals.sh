#!/usr/bin/env bash
# SIGTERM (a desktop logout) and SIGINT (Control+C in the terminal) while the help box or the save
# dialog is open: the dialog closes as cancelled, nothing is saved or printed, and the program ends
# promptly with status 0, as it does with no dialog open.
source "$(dirname "$0")/lib.sh"
e2e_begin_display "$1"

open_help() { e2e_key F1; }
open_save() { e2e_chord ctrl p; }

# "signal dialog-opener dialog-title-pattern"
cases=(
  "TERM open_help ^Curvemill  v0\.3$"
  "INT open_help ^Curvemill  v0\.3$"
  "TERM open_save ^Save Image$"
  "INT open_save ^Save Image$"
)
for entry in "${cases[@]}"; do
  read -r signal opener title <<< "$entry"
  what="SIG$signal with $opener"
  e2e_launch "$E2E_ROOT"
  e2e_move 750 440
  "$opener"
  e2e_wait_window "" "$title" "the dialog of $opener"
  dialog=$E2E_FOUND
  e2e_wait_focus "$dialog"
  if [ "$opener" = open_save ]; then
    # A name typed and ready to be saved: the signal must not save it.
    e2e_dialog_name "$E2E_TMP/by-signal.png"
  fi
  kill -s "$signal" "$E2E_PID"
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$what: exit status $E2E_STATUS"
  [ ! -e "$E2E_TMP/by-signal.png" ] || e2e_fail "$what: the plot was saved"
  [ -z "$(e2e_lines)" ] || e2e_fail "$what: printed '$(e2e_lines | head -n 3)'"
done
echo "faults, signals: ok"
