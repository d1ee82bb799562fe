#!/usr/bin/env bash
# Saving with Ctrl+P through the real dialog as root, who may open anything for writing: a device
# node and a FIFO, named directly or through a link ending in .png, are refused and stay what
# they were; another user's file keeps its owner, group and mode; a file's ACL and extended
# attributes stay; every name of a hard-linked file gets the plot. Needs root (status 77, a skip,
# otherwise).
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: saving as root needs the test to run as root" >&2
  exit 77
fi
e2e_begin_display "$1"

folder="$E2E_TMP/saves"
mkdir -p "$folder"
mknod "$folder/nulldev" c 1 3
mkfifo "$folder/fifo"
ln -s nulldev "$folder/x.png"
ln -s fifo "$folder/pipe.png"
printf 'old contents\n' > "$folder/stranger.png"
chown 12345:12345 "$folder/stranger.png"
chmod 0604 "$folder/stranger.png"
printf 'old contents\n' > "$folder/attributes.png"
chmod 0640 "$folder/attributes.png"
# An access ACL (owner rw-, user 12345 r--, group r--, mask rw-, others ---) and a user
# attribute, set and read back through Python, as the ACL tools may not be installed.
xattrs() {
  python3 - "$@" <<'PY'
import os, struct, sys
path, action = sys.argv[1], sys.argv[2]
if action == "set":
    acl = struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in
        [(1, 6, 0xFFFFFFFF), (2, 4, 12345), (4, 4, 0xFFFFFFFF), (0x10, 6, 0xFFFFFFFF), (0x20, 0, 0xFFFFFFFF)])
    os.setxattr(path, "system.posix_acl_access", acl)
    os.setxattr(path, "user.origin", b"camera")
for name in ("system.posix_acl_access", "user.origin"):
    try:
        print(name, os.getxattr(path, name).hex())
    except OSError:
        print(name, "none")
PY
}
xattrs "$folder/attributes.png" set > "$E2E_TMP/attributes-before" ||
  e2e_fail "could not give a file an ACL here"
printf 'old contents\n' > "$folder/linked.png"
ln "$folder/linked.png" "$folder/other-name.png"
cp -a "$folder" "$E2E_TMP/saves-before"

e2e_launch "$E2E_ROOT"
e2e_click_behind "${E2E_EXPR[1]}"  # slot 1's box, holding x*x, for the checkpoints
# The click handled before the pointer moves on (a slow frame sees a press where the pointer is
# by then): the box shows a selection only once it has the focus.
e2e_select shift+Home
e2e_move 750 440

save_as() { e2e_save_as "$1"; e2e_checkpoint 'x*x'; }
saved=0
expect_saved() {
  saved=$((saved + 1))
  e2e_wait_count Saved "$saved" "$1 was not saved"
  [ "$(e2e_look "$folder/$1" size)" = "500 500" ] || e2e_fail "$1 holds no plot"
}
expect_refused() {
  [ "$(e2e_count Saved)" -eq "$saved" ] || e2e_fail "$1 was saved"
}
kind() { stat -c %F "$1"; }

save_as "$folder/x.png"
expect_refused x.png
[ "$(kind "$folder/nulldev")" = "character special file" ] || e2e_fail "the device is now a $(kind "$folder/nulldev")"
[ "$(readlink "$folder/x.png")" = nulldev ] || e2e_fail "the link to the device was replaced"
save_as "$folder/pipe.png"
expect_refused pipe.png
[ "$(kind "$folder/fifo")" = fifo ] || e2e_fail "the FIFO is now a $(kind "$folder/fifo")"

save_as "$folder/stranger.png"
expect_saved stranger.png
[ "$(stat -c '%u:%g %a' "$folder/stranger.png")" = "12345:12345 604" ] ||
  e2e_fail "stranger.png is now $(stat -c '%u:%g %a' "$folder/stranger.png")"

save_as "$folder/attributes.png"
expect_saved attributes.png
xattrs "$folder/attributes.png" get > "$E2E_TMP/attributes-after"
cmp -s "$E2E_TMP/attributes-before" "$E2E_TMP/attributes-after" ||
  e2e_fail "the attributes changed: $(diff "$E2E_TMP/attributes-before" "$E2E_TMP/attributes-after" | tr '\n' ' ')"

save_as "$folder/linked.png"
expect_saved linked.png
cmp -s "$folder/linked.png" "$folder/other-name.png" || e2e_fail "the hard link was split"
[ "$(stat -c %h "$folder/linked.png")" = 2 ] || e2e_fail "linked.png has $(stat -c %h "$folder/linked.png") names"

e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
leftovers=$(cd "$folder" && ls -A | grep -vxE 'nulldev|fifo|x.png|pipe.png|stranger.png|attributes.png|linked.png|other-name.png' || true)
[ -z "$leftovers" ] || e2e_fail "files left in the folder: $leftovers"
echo "faults, save as root: ok"
