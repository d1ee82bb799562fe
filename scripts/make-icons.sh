#!/usr/bin/env bash
# Renders the application icon, data/icons/hicolor/scalable/apps/io.curvemill.Curvemill.svg
# (drawn by hand: a sine and a bell curve over a plot grid), into the PNG sizes that desktops
# without SVG icons use. The PNGs are committed, so building needs none of this; run it again
# after changing the drawing.
#
# Needs rsvg-convert (Debian package librsvg2-bin), which renders the SVG at each size instead of
# scaling one picture, and ImageMagick's convert to write the PNGs without dates, so the files
# only change when the drawing does.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
icons="$here/data/icons/hicolor"
svg="$icons/scalable/apps/io.curvemill.Curvemill.svg"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make-icons: $tool is needed (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 48 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$tmp/icon.png"
  convert "$tmp/icon.png" -strip -define png:exclude-chunk=date,time,tIME -depth 8 \
    "PNG32:$icons/${size}x${size}/apps/io.curvemill.Curvemill.png"
done
