#!/usr/bin/env bash
# Installs every Debian 12 package that building, running, testing, benchmarking and packaging need,
# and a locale with a decimal comma. The build copies the two fonts from their packages itself.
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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, for the tests that make sure no printed number depends on it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "install-deps: generating the de_DE.UTF-8 locale" >&2
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

