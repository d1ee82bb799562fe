#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the web build compiles for the browser
# (zlib, libpng, FreeType, muParser) into the given folder, with `apt-get source`, at the versions
# the desktop build links: those of the installed -dev packages. When the archive no longer has
# that exact revision (a security update replaced it), the newest revision of the same upstream
# version is taken and one line says so. Each package is fetched once; a folder fetched for
# another version is replaced. Needs the deb-src entries that scripts/install-deps.sh adds.
# Usage: web/fetch-sources.sh FOLDER    (prints nothing when all is in place)
set -euo pipefail
dest=${1:?usage: fetch-sources.sh FOLDER}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

upstream_of() {  # Debian version -> upstream version (no epoch, no revision)
  local v=${1#*:}
  echo "${v%-*}"
}

for dev in zlib1g-dev libpng-dev libfreetype-dev libmuparser-dev; do
  if ! line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2>/dev/null); then
    echo "fetch-sources: $dev is not installed; run scripts/install-deps.sh" >&2
    exit 1
  fi
  read -r source version <<<"$line"
  upstream=$(upstream_of "$version")
  folder="$dest/$source-$upstream"
  stamp="$dest/$source.fetched"
  [ -d "$folder" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && continue

  # The exact revision first; else the revisions of the same upstream version the archive offers,
  # newest first (an archive's mirror may list a revision it cannot serve yet).
  offered=$(apt-cache showsrc "$source" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -u)
  if [ -z "$offered" ]; then
    echo "fetch-sources: apt knows no source package $source; add deb-src entries with scripts/install-deps.sh" >&2
    exit 1
  fi
  candidates=()
  grep -qxF "$version" <<<"$offered" && candidates+=("$version")
  while read -r candidate; do
    [ "$candidate" != "$version" ] && [ "$(upstream_of "$candidate")" = "$upstream" ] && candidates+=("$candidate")
  done < <(sort -r -V <<<"$offered")
  rm -rf "$folder" "$stamp"
  taken=""
  for take in "${candidates[@]}"; do
    work=$(mktemp -d "$dest/.fetch-XXXXXX")
    # As root, apt hands the download to its own unprivileged user, which must be able to write here.
    [ "$(id -u)" -ne 0 ] || chown _apt "$work" 2>/dev/null || true
    if (cd "$work" && apt-get source -q "$source=$take") >"$work.log" 2>&1; then
      mv "$work/$source-$upstream" "$folder"
      taken=$take
    fi
    rm -rf "$work"
    [ -n "$taken" ] && break
  done
  if [ -z "$taken" ]; then
    [ -f "$work.log" ] && cat "$work.log" >&2
    echo "fetch-sources: no source of $source $upstream could be fetched (the installed $dev is $version)" >&2
    rm -f "$dest"/.fetch-*.log
    exit 1
  fi
  rm -f "$dest"/.fetch-*.log
  [ "$taken" = "$version" ] ||
    echo "fetch-sources: $source $version is no longer in the archive; took $taken, the same upstream version" >&2
  echo "$version" >"$stamp"
done
