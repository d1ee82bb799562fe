#!/usr/bin/env bash
# The Debian package as a user meets it: `make deb` builds it, lintian finds no error in it, apt
# installs it, the installed /usr/bin/curvemill started from an empty folder shows its window with
# its title, fonts, skin and icon, and removing the package leaves the machine as it was. Needs
# root (or sudo without a password); a machine that has curvemill installed already is left alone.
source "$(dirname "$0")/../e2e/lib.sh"

E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(dirname "$E2E_BIN")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)

skip() { echo "deb: SKIPPED: $*"; rm -rf "$E2E_TMP"; exit 0; }
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
  sudo="sudo -n"
fi
# Any trace of a package of that name (installed, half-installed, configuration left behind)
# belongs to the machine's owner.
if dpkg-query -W -f='${Status}\n' curvemill 2>/dev/null | grep -qv 'not-installed'; then
  skip "a curvemill package is on this machine already"
fi
[ ! -e /usr/bin/curvemill ] || skip "/usr/bin/curvemill exists and is not ours"

installed=""
remove_package() {
  [ -n "$installed" ] || return 0
  installed=""
  $sudo apt-get purge -y -qq -o DPkg::Lock::Timeout=120 curvemill >"$E2E_TMP/purge.log" 2>&1 ||
    { cat "$E2E_TMP/purge.log" >&2; return 1; }
}
trap 'e2e_stop; remove_package; e2e_cleanup' EXIT

# ---- the package ----
make -C "$E2E_ROOT" deb BUILD="$build" >"$E2E_TMP/make.log" 2>&1 ||
  { tail -n 30 "$E2E_TMP/make.log" >&2; e2e_fail "make deb failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || e2e_fail "no project version in $build/CMakeCache.txt"
deb="$build/curvemill_${version}_$(dpkg --print-architecture).deb"
[ -s "$deb" ] || e2e_fail "make deb did not write $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || e2e_fail "the package's version is not $version"
# Dependencies come from the libraries the binary links.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libgtk-3 libmuparser libpng16 libfreetype6 libx11 libopengl0 libgl1 libc6; do
  grep -q "\b$library" <<<"$depends" || e2e_fail "the package does not depend on $library: $depends"
done
lintian --tag-display-limit 0 "$deb" >"$E2E_TMP/lintian.log" 2>&1 || true
! grep '^E:' "$E2E_TMP/lintian.log" >&2 || e2e_fail "lintian reports errors"

# ---- installed ----
installed=yes
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 "$deb" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "apt-get install failed"; }
id=io.curvemill.Curvemill
for file in /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
  /usr/share/icons/hicolor/128x128/apps/$id.png /usr/share/doc/curvemill/copyright; do
  [ -s "$file" ] || e2e_fail "not installed: $file"
done
[ "$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)" = curvemill ] || e2e_fail "the menu entry does not start curvemill"
[ "$(command -v curvemill)" = /usr/bin/curvemill ] || e2e_fail "curvemill is not on PATH as /usr/bin/curvemill"
# The one version reaches the metainfo and the manual page.
grep -q "<release version=\"$version\"" /usr/share/metainfo/$id.metainfo.xml || e2e_fail "the metainfo's release is not $version"
zcat /usr/share/man/man1/curvemill.1.gz | head -n 1 | grep -qF "\"Curvemill $version\"" || e2e_fail "the manual page is not for $version"

e2e_display
E2E_BIN=/usr/bin/curvemill
mkdir -p "$E2E_TMP/empty"
e2e_launch "$E2E_TMP/empty"
[ "$(xdotool getwindowname "$E2E_WID")" = "Curvemill  v${version%.*}" ] || e2e_fail "the title does not carry the version ${version%.*}"
# The window's icon is the 128-pixel PNG: 128, 128, then one ARGB word per pixel; the middle
# pixel is compared with the file's.
icon=$(xprop -id "$E2E_WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/,//g')
read -r -a words <<<"$icon"
[ "${#words[@]}" -eq $((2 + 128 * 128)) ] && [ "${words[0]}" = 128 ] && [ "${words[1]}" = 128 ] ||
  e2e_fail "the window has no 128-pixel icon: ${icon:0:80}"
read -r r g b a < <(convert /usr/share/icons/hicolor/128x128/apps/$id.png -depth 8 \
  -format '%[fx:int(255*p{64,64}.r+.5)] %[fx:int(255*p{64,64}.g+.5)] %[fx:int(255*p{64,64}.b+.5)] %[fx:int(255*p{64,64}.a+.5)]\n' info:)
[ "${words[$((2 + 64 * 128 + 64))]}" = $(( (a << 24) | (r << 16) | (g << 8) | b )) ] ||
  e2e_fail "the icon's middle pixel is ${words[$((2 + 64 * 128 + 64))]}, the file's $r $g $b $a"
# The fonts and the skin loaded: nothing missing on stderr, and the same picture as the program
# built from these sources draws from the project folder.
panel_shot() {
  e2e_move 990 440
  e2e_frames
  e2e_shot "$E2E_TMP/raw.png"
  convert "$E2E_TMP/raw.png" -fill black -draw 'rectangle 0,0 60,18' "$1"
}
panel_shot "$E2E_TMP/installed.png"
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
! grep '^curvemill:' "$E2E_ERR" >&2 || e2e_fail "the installed program missed a resource"
[ -z "$(ls -A "$E2E_TMP/empty")" ] || e2e_fail "the program left files in its working folder"
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
e2e_launch "$E2E_ROOT"
panel_shot "$E2E_TMP/reference.png"
e2e_stop
differing=$(compare -metric AE "$E2E_TMP/installed.png" "$E2E_TMP/reference.png" null: 2>&1 || true)
[ "$differing" = 0 ] || e2e_fail "the installed program draws differently ($differing pixels): fonts or skin not found"

# ---- removed ----
remove_package || e2e_fail "apt-get purge failed"
! dpkg-query -W -f='${Status}\n' curvemill 2>/dev/null | grep -qv 'not-installed' || e2e_fail "the package is still known to dpkg"
for path in /usr/bin/curvemill /usr/share/curvemill /usr/share/doc/curvemill /usr/share/applications/$id.desktop; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || e2e_fail "$path is left after removal"
done
echo "deb: ok"
