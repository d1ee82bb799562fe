#!/usr/bin/env bash
# Saving with Ctrl+P through the real dialog, run as an ordinary user (nobody, when the test runs
# as root): over a file the user may not write (read-only; another owner's in a folder the user
# may write), over a private file, through a dangling symbolic link, into a link loop and through
# a link to a FIFO. Refused saves print nothing and change nothing; a replaced file keeps its
# permissions; a link stays a link and its target gets the plot. As nobody it also writes files
# the folder would not let it replace: its own in a folder it may not write, and another user's
# that it may write (group-writable; in a sticky folder), which stay that user's. The user's
# recent-files list stays byte for byte as it was.
source "$(dirname "$0")/lib.sh"
e2e_begin_display "$1"

as_other=""
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIPPED: running as root without setpriv or a 'nobody' user to save as" >&2
    exit 0
  fi
  as_other=1
  # The program, as nobody, needs to reach its display, its binary and its private folders.
  chmod 755 "$E2E_TMP"
  cat > "$E2E_TMP/as-nobody" <<SCRIPT
#!/bin/sh
exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$E2E_BIN"
SCRIPT
  chmod 755 "$E2E_TMP/as-nobody"
  E2E_BIN="$E2E_TMP/as-nobody"
fi
owned() { if [ -n "$as_other" ]; then chown -h nobody:nogroup "$@"; fi; }

folder="$E2E_TMP/saves"
mkdir -p "$folder" "$E2E_TMP/home/.local/share" "$folder/elsewhere" "$E2E_TMP/run-user"
chmod 777 "$folder"
chmod 700 "$E2E_TMP/run-user"
owned "$E2E_TMP/home" "$E2E_TMP/home/.local" "$E2E_TMP/home/.local/share" "$folder/elsewhere" "$E2E_TMP/run-user"
printf '<?xml version="1.0"?>\n<xbel version="1.0"><bookmark href="file:///kept"/></xbel>\n' \
  > "$E2E_TMP/home/.local/share/recently-used.xbel"
owned "$E2E_TMP/home/.local/share/recently-used.xbel"
cp "$E2E_TMP/home/.local/share/recently-used.xbel" "$E2E_TMP/recent-before"

old() { printf 'old contents\n' > "$folder/$1"; chmod "$2" "$folder/$1"; }
old read-only.png 0444; owned "$folder/read-only.png"
old private.png 0600; owned "$folder/private.png"
ln -s elsewhere/later.png "$folder/dangling.png"
ln -s loop.png "$folder/loop.png"
owned "$folder"/*.png
mkfifo "$folder/fifo"
ln -s fifo "$folder/pipe.png"
owned "$folder/fifo" "$folder/pipe.png"
if [ -n "$as_other" ]; then
  old others.png 0644  # root's, in a folder nobody may write
  old shared.png 0664; chown root:nogroup "$folder/shared.png"  # root's, nobody's group may write it
  mkdir -m 0755 "$folder/closed" "$folder/sticky"  # root's: nobody may not write the first
  chmod 1777 "$folder/sticky"
  printf 'old contents\n' > "$folder/closed/own.png"; chown nobody:nogroup "$folder/closed/own.png"
  printf 'old contents\n' > "$folder/sticky/open.png"; chmod 0666 "$folder/sticky/open.png"
fi
cp -a "$folder" "$E2E_TMP/saves-before"

E2E_REDIRECT="export XDG_RUNTIME_DIR='$E2E_TMP/run-user'" e2e_launch "$E2E_ROOT"
# Each click seen before the pointer moves on: a slow frame sees a press where the pointer is by
# then.
e2e_click_enable 0
e2e_wait_line 1
e2e_click_behind "${E2E_EXPR[1]}"  # slot 1's box, holding x*x, for the checkpoints (the pointer stays on it)

save_as() { e2e_save_as "$1"; e2e_checkpoint 'x*x'; }
saved=0
expect_saved() {
  saved=$((saved + 1))
  e2e_wait_count Saved "$saved" "$1 was not saved"
}
expect_refused() {
  [ "$(e2e_count Saved)" -eq "$saved" ] || e2e_fail "$1 was saved"
  cmp -s "$folder/$1" "$E2E_TMP/saves-before/$1" 2>/dev/null ||
    [ ! -e "$folder/$1" ] || e2e_fail "$1 changed"
}
mode() { stat -c %a "$1"; }

save_as "$folder/read-only.png"
expect_refused read-only.png
[ "$(mode "$folder/read-only.png")" = 444 ] || e2e_fail "read-only.png changed its mode"
if [ -n "$as_other" ]; then
  save_as "$folder/others.png"
  expect_refused others.png
  [ "$(stat -c %U "$folder/others.png")" = root ] || e2e_fail "others.png changed its owner"
else
  echo "SKIPPED another owner's file: the test does not run as root" >&2
fi
save_as "$folder/loop.png"
expect_refused loop.png
[ "$(readlink "$folder/loop.png")" = loop.png ] || e2e_fail "the link loop was replaced"

save_as "$folder/private.png"
expect_saved private.png
[ "$(mode "$folder/private.png")" = 600 ] || e2e_fail "private.png is now $(mode "$folder/private.png")"
[ "$(e2e_look "$folder/private.png" size)" = "500 500" ] || e2e_fail "private.png holds no plot"

save_as "$folder/dangling.png"
expect_saved dangling.png
[ "$(readlink "$folder/dangling.png")" = elsewhere/later.png ] || e2e_fail "the dangling link was replaced"
[ "$(e2e_look "$folder/elsewhere/later.png" size)" = "500 500" ] || e2e_fail "the link's target holds no plot"

save_as "$folder/pipe.png"
# (Not compared with cmp, which would wait on the FIFO for a writer.)
[ "$(e2e_count Saved)" -eq "$saved" ] || e2e_fail "pipe.png was saved"
[ "$(stat -c %F "$folder/fifo")" = fifo ] || e2e_fail "the FIFO is now a $(stat -c %F "$folder/fifo")"
[ "$(readlink "$folder/pipe.png")" = fifo ] || e2e_fail "the link to the FIFO was replaced"

if [ -n "$as_other" ]; then
  save_as "$folder/shared.png"
  expect_saved shared.png
  [ "$(e2e_look "$folder/shared.png" size)" = "500 500" ] || e2e_fail "shared.png holds no plot"
  [ "$(stat -c '%U:%G %a' "$folder/shared.png")" = "root:nogroup 664" ] ||
    e2e_fail "shared.png is now $(stat -c '%U:%G %a' "$folder/shared.png")"
  for file in closed/own.png sticky/open.png; do
    owner=$(stat -c '%U %a' "$folder/$file")
    save_as "$folder/$file"
    expect_saved "$file"
    [ "$(e2e_look "$folder/$file" size)" = "500 500" ] || e2e_fail "$file holds no plot"
    [ "$(stat -c '%U %a' "$folder/$file")" = "$owner" ] || e2e_fail "$file is now $(stat -c '%U %a' "$folder/$file")"
    [ "$(ls -A "$(dirname "$folder/$file")")" = "$(basename "$file")" ] || e2e_fail "files left beside $file"
  done
else
  echo "SKIPPED files of other owners and folders one may not write: the test does not run as root" >&2
fi

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
cmp -s "$E2E_TMP/home/.local/share/recently-used.xbel" "$E2E_TMP/recent-before" ||
  e2e_fail "the recent-files list changed: $(cat "$E2E_TMP/home/.local/share/recently-used.xbel")"
leftovers=$(cd "$folder" && ls -A | grep -vxE 'read-only.png|private.png|others.png|dangling.png|loop.png|elsewhere|fifo|pipe.png|shared.png|closed|sticky' || true)
[ -z "$leftovers" ] || e2e_fail "files left in the folder: $leftovers"
echo "faults, save: ok"
