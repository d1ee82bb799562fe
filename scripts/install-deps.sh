#!/usr/bin/env bash
# Installs every Debian 12 package that building, running, testing, benchmarking and packaging need,
# a locale with a decimal comma, and the deb-src entries the browser version's build fetches its
# libraries' sources with. The build copies the two fonts from their packages itself.
# Idempotent: quiet and quick when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libxcb1-dev libgl-dev libgl1-mesa-dri mesa-utils
  libgtk-3-dev libmuparser-dev libpng-dev zlib1g-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils imagemagick locales
  fonts-proggy fonts-misaki
  desktop-file-utils appstream groff-base
  dpkg-dev lintian file
  clang libclang-rt-14-dev
  emscripten chromium
)
# The browser version's tests run on node with npm; a node from elsewhere (with its own npm) will do.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The sources of the packages the machine installs from Debian's archive, for `apt-get source`:
# a deb-src entry beside each deb entry that points at the archive, in files of our own, written
# (and the package lists updated) only when they change. A machine with deb-src entries of its
# own is left as it is.
own_sources=/etc/apt/sources.list.d/curvemill-deb-src
apt_files=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
            grep -v "^$own_sources\." || true)
if [ -n "$apt_files" ] && ! grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' $apt_files; then
  stanzas=""  # deb822 (.sources)
  lines=""    # one-line (.list): "deb [options] URI suite components"
  for f in $apt_files; do
    case "$f" in
      *.sources)
        part=$(awk 'BEGIN { RS = ""; FS = "\n" }
                    /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled: *no/ {
                      for (i = 1; i <= NF; i++) {
                        if ($i ~ /^Types:/) print "Types: deb-src"; else if ($i !~ /^#/) print $i
                      }
                      print ""
                    }' "$f")
        [ -z "$part" ] || stanzas+="${stanzas:+$'\n\n'}$part" ;;
      *)
        part=$(awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f")
        [ -z "$part" ] || lines+="${lines:+$'\n'}$part" ;;
    esac
  done
  changed=no
  for kind in sources list; do
    [ $kind = sources ] && content=$stanzas || content=$lines
    target=$own_sources.$kind
    if [ -n "$content" ] && [ "$(cat "$target" 2>/dev/null)" != "$content" ]; then
      echo "install-deps: adding deb-src entries for Debian's archive ($target)" >&2
      printf '%s\n' "$content" | $sudo tee "$target" >/dev/null
      changed=yes
    fi
  done
  [ $changed = no ] || $sudo apt-get update -qq >/dev/null
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, for the tests that make sure no printed number depends on it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "install-deps: generating the de_DE.UTF-8 locale" >&2
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

