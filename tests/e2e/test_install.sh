#!/usr/bin/env bash
# Installation as a new user meets it: `cmake --install` into a fresh prefix (not the one the
# program was built for), the desktop entry, AppStream metainfo, icons and manual page checked
# by the desktop's own validators, and the installed program started from an unrelated folder,
# where it must find its fonts and skin and draw exactly what the program draws from the source
# tree. As a control, the program started where no resources can be found names each one on
# standard error, keeps standard output clean, and draws differently.
source "$(dirname "$0")/lib.sh"

E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(dirname "$E2E_BIN")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
trap e2e_cleanup EXIT
e2e_find_tools

id=io.curvemill.Curvemill
prefix="$E2E_TMP/prefix"
elsewhere="$E2E_TMP/elsewhere"
mkdir -p "$elsewhere"

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }

# ---- what was installed ----
for file in bin/curvemill share/curvemill/res/coders_crux.ttf share/curvemill/res/04B_03__.ttf \
  share/curvemill/res/Skin2/skin.txt share/curvemill/res/Skin2/panel.png \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/curvemill/res/icon.png share/man/man1/curvemill.1.gz; do
  [ -s "$prefix/$file" ] || e2e_fail "not installed: $file"
done
[ -x "$prefix/bin/curvemill" ] || e2e_fail "the installed program is not executable"
cmp -s "$prefix/share/curvemill/res/coders_crux.ttf" "$E2E_ROOT/res/coders_crux.ttf" ||
  e2e_fail "the installed panel font differs from res/coders_crux.ttf"
for size in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(e2e_look "$icon" size 2>/dev/null)" = "$size $size" ] || e2e_fail "icon $icon is not ${size}x${size}"
done

# ---- the desktop's validators ----
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" >"$E2E_TMP/validate.log" 2>&1 && [ ! -s "$E2E_TMP/validate.log" ] ||
  { cat "$E2E_TMP/validate.log" >&2; e2e_fail "desktop-file-validate complained"; }
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/validate.log" 2>&1 ||
  { cat "$E2E_TMP/validate.log" >&2; e2e_fail "appstreamcli validate failed"; }
# The whole tree: the metainfo's launchable must name an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" >"$E2E_TMP/validate.log" 2>&1 ||
  { cat "$E2E_TMP/validate.log" >&2; e2e_fail "appstreamcli validate-tree failed"; }
grep -qx 'Categories=Education;Math;' "$desktop" || e2e_fail "the desktop entry is not in Education and Math"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_name" ] || e2e_fail "the desktop entry starts '$exec_name', which is not installed"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -s "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || e2e_fail "the desktop entry's icon '$icon_name' is not installed"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || e2e_fail "the metainfo does not launch $id.desktop"
# The manual page: formats without a single warning and has the sections a reader looks for.
zcat "$prefix/share/man/man1/curvemill.1.gz" >"$E2E_TMP/curvemill.1" || e2e_fail "the manual page is not gzipped"
warnings=$(groff -man -Tutf8 -ww -z "$E2E_TMP/curvemill.1" 2>&1)
[ -z "$warnings" ] || e2e_fail "the manual page gives warnings: $warnings"
page=$(groff -man -Tutf8 -P-cbou "$E2E_TMP/curvemill.1" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION USAGE EXPRESSIONS FILES "EXIT STATUS"; do
  grep -qx "$section" <<<"$page" || e2e_fail "the manual page has no $section section"
done
grep -q '@' <<<"$page" && e2e_fail "the manual page has an unfilled @placeholder@"

# ---- the installed program, started from a folder that has no res/ ----
panel_shot() {
  e2e_move 990 440
  e2e_frames
  e2e_shot "$1"
}
# Pixels that differ between two such pictures, the frame-rate figure (the one thing that
# changes) left out.
differing() { e2e_diff_count "$1" "$2" 1000x500+0+0 61x19+0+0; }
quit() {
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
}

e2e_display
E2E_BIN="$prefix/bin/curvemill"
e2e_launch "$elsewhere"
panel_shot "$E2E_TMP/installed.png"
quit
# Libraries may write their own notes on stderr; the program's lines begin with its name.
! grep '^curvemill:' "$E2E_ERR" || e2e_fail "the installed program did not find its resources"
[ ! -s "$E2E_OUT" ] || e2e_fail "the installed program wrote to standard output"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "the program left files in its working folder: $(ls -A "$elsewhere")"

# The program as built, from the project root where res/ is: the reference picture.
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
e2e_launch "$E2E_ROOT"
panel_shot "$E2E_TMP/reference.png"
quit
differing=$(differing "$E2E_TMP/installed.png" "$E2E_TMP/reference.png")
[ "$differing" = 0 ] || e2e_fail "the installed program draws differently ($differing pixels): fonts or skin not found"

# ---- control: nowhere to find the resources ----
# The built program looks beside itself, in the installation it would belong to and in the data
# folder it was built for; the control only holds where none of those has resources.
built_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
for folder in "$build/res" "$build/../share/curvemill/res" "$built_prefix/share/curvemill/res"; do
  if [ -e "$folder" ]; then
    echo "install: ok (control skipped: $folder exists)"
    exit 0
  fi
done
e2e_launch "$elsewhere"
panel_shot "$E2E_TMP/bare.png"
quit
[ ! -s "$E2E_OUT" ] || e2e_fail "resource complaints went to standard output: $(e2e_lines)"
for name in res/04B_03__.ttf res/coders_crux.ttf res/Skin2 res/icon.png; do
  [ "$(grep -c "^curvemill: $name not found" "$E2E_ERR")" -eq 1 ] || e2e_fail "no single line on stderr names $name"
done
[ "$(grep -c '^curvemill:' "$E2E_ERR")" -eq 4 ] || e2e_fail "more complaints than the four missing resources"
differing=$(differing "$E2E_TMP/bare.png" "$E2E_TMP/reference.png")
[ "$differing" != 0 ] || e2e_fail "the program without resources draws like the one with them"
echo "install: ok"
