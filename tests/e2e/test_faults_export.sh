#!/usr/bin/env bash
# Ctrl+P onto a full disk and into a read-only folder, through the real save dialog: the program
# prints nothing, leaves no partial or temporary file, keeps an existing file byte for byte, and
# goes on answering. Both places are small tmpfs mounts (a read-only mount stops root too, where
# file permissions would not); the test runs in a mount namespace of its own so that nothing
# stays mounted whatever happens. Where mounting is not allowed the cases are skipped, saying so.
if [ -z "${CURVEMILL_E2E_NAMESPACE:-}" ] && unshare -m --propagation private true 2>/dev/null; then
  CURVEMILL_E2E_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d /tmp/curvemill-export-faults.XXXXXX)
full="$work/full" readonly_folder="$work/readonly"
mkdir -p "$full" "$readonly_folder"
unmount_all() { umount "$full" 2>/dev/null || true; umount "$readonly_folder" 2>/dev/null || true; }
trap 'unmount_all; rm -rf "$work"' EXIT
if ! mount -t tmpfs -o size=256k,mode=0755 tmpfs "$full" 2>"$work/mount-error" ||
   ! mount -t tmpfs -o size=64k,mode=0755 tmpfs "$readonly_folder" 2>>"$work/mount-error"; then
  echo "SKIPPED: a tmpfs cannot be mounted here: $(head -n 1 "$work/mount-error")" >&2
  exit 0
fi

# An existing picture in each place (any small PNG but a plot).
cp "$(dirname "$0")/../gfx/frames/default-origin.png" "$full/plot.png"
cp "$full/plot.png" "$work/original.png"
cp "$full/plot.png" "$readonly_folder/plot.png"
mount -o remount,ro "$readonly_folder"
touch "$readonly_folder/probe" 2>/dev/null && e2e_fail "the read-only mount takes files"
# The full disk: filled to the last block.
dd if=/dev/zero of="$full/filler" bs=4096 2>/dev/null || true
[ "$(df --output=avail -B1 "$full" | tail -n 1 | tr -d ' ')" -eq 0 ] || e2e_fail "the tmpfs is not full"

e2e_begin "$1"
trap 'e2e_cleanup; unmount_all; rm -rf "$work"' EXIT

# Curves on, so the picture is worth saving; expression box 1 holds the keyboard focus.
# One box at a time: on a slow frame a click is read where the pointer is by then.
e2e_click_enable 0
e2e_wait_count 1 1
e2e_click_enable 2
e2e_wait_count 1 2
e2e_click_behind "${E2E_EXPR[1]}"
e2e_move 750 440

open_dialog() {
  e2e_chord ctrl p
  e2e_wait_window "" '^Save Image$'
  dialog=$E2E_FOUND
  e2e_wait_focus "$dialog"
}
enter_name() { e2e_dialog_name "$1"; }
# Saves to $1; $2 = "confirm" when the dialog will ask before replacing an existing file.
save_as() {
  open_dialog
  enter_name "$1"
  if [ "${2:-}" = confirm ]; then
    local before
    before=$(e2e_windows)
    xdotool key Return
    e2e_wait_window "$before"
  fi
  xdotool key Return
  e2e_wait_closed "$dialog"
  e2e_checkpoint 'x*x'
}
saved() { e2e_count Saved; }
folder_holds() {
  local files
  files=$(cd "$1" && ls -A | xargs)
  [ "$files" = "$2" ] || e2e_fail "$1 holds '$files', not '$2'"
}

e2e_checkpoint 'x*x'

# Full disk: replacing the existing file, and a new file.
save_as "$full/plot.png" confirm
[ "$(saved)" -eq 0 ] || e2e_fail "Saved printed although the disk is full"
cmp -s "$full/plot.png" "$work/original.png" || e2e_fail "the existing file changed on the full disk"
save_as "$full/new.png"
[ "$(saved)" -eq 0 ] || e2e_fail "Saved printed for a new file on the full disk"
folder_holds "$full" "filler plot.png"

# Read-only folder: the same two.
save_as "$readonly_folder/plot.png" confirm
save_as "$readonly_folder/new.png"
[ "$(saved)" -eq 0 ] || e2e_fail "Saved printed for the read-only folder"
cmp -s "$readonly_folder/plot.png" "$work/original.png" || e2e_fail "the existing file changed in the read-only folder"
folder_holds "$readonly_folder" "plot.png"

# With room again, the same save works: the failures above were the disk's, not the test's.
rm "$full/filler"
save_as "$full/plot.png" confirm
e2e_wait_count Saved 1
[ "$(e2e_look "$full/plot.png" size)" = "500 500" ] || e2e_fail "the saved plot is not 500x500"
folder_holds "$full" "plot.png"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
echo "faults, export: ok"
