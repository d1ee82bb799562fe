#!/usr/bin/env bash
# Puts the two TrueType fonts at the file names the program loads (res/), copied from Debian's
# font packages so that no font file is committed. Quiet when they are already in place.
#   res/coders_crux.ttf  <- ProggyTiny (fonts-proggy, MIT licence), the 16-pixel panel font. Its outlines
#                           sit on a grid of 16 units to the em, so at 16 pixels every unit is one
#                           pixel: crisp, with digits and capitals 7 rows tall in an 11-row line. The
#                           plot's texts need that: grid labels drawn at y = 490 end by row 499, and
#                           the frame rate at y = 1 and the read-out at y = 10 and 20 keep a blank
#                           row between them (tests/gfx/GlyphFontTest.cpp and tests/e2e/test_plot_text.sh
#                           check it).
#   res/04B_03__.ttf     <- Misaki Gothic 2nd (fonts-misaki, free licence: unlimited use, copy and
#                           distribution), drawn for an 8-pixel grid: the 8-pixel tip font
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$here/res"

place() {
  local target="$here/res/$1" pattern=$2
  local source
  source=$(ls $pattern 2>/dev/null | head -n 1 || true)
  if [ -z "$source" ]; then
    echo "install-fonts: no font matches $pattern (is its Debian package installed?)" >&2
    return 1
  fi
  cmp -s "$source" "$target" 2>/dev/null || cp "$source" "$target"
}

place coders_crux.ttf '/usr/share/fonts/truetype/proggy/ProggyTiny.ttf'
place 04B_03__.ttf '/usr/share/fonts/truetype/misaki/misaki_gothic_2nd.ttf'
