#!/usr/bin/env bash
# Draws the widget skin in res/Skin2: one small PNG per widget part and skin.txt with the sizes
# the kit lays the widgets out with. The images are grey so that the kit's tint (each widget's
# gadget colour) gives them their colour; white parts take the tint as it is.
#
# Needs ImageMagick's convert. The output is the same on every run (no dates in the files), so
# running it again only changes the files when this script changes.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/res/Skin2"
mkdir -p "$out"

command -v convert >/dev/null || { echo "make-skin: ImageMagick's convert is needed" >&2; exit 1; }

# Every image: no antialiasing (crisp single-pixel edges), 8-bit RGBA, no metadata or dates.
write() {  # write NAME convert-arguments...
  local name=$1
  shift
  convert "$@" -strip -define png:exclude-chunk=date,time,tIME -depth 8 "PNG32:$out/$name"
}

# Nested filled rectangles, outermost first: rings W H outer [inner...] fill
rings() {
  local w=$1 h=$2
  shift 2
  local args=(-size "${w}x${h}" "xc:gray($1)")
  shift
  local i=1
  for shade in "$@"; do
    args+=(-fill "gray($shade)" -draw "rectangle $i,$i $((w - 1 - i)),$((h - 1 - i))")
    i=$((i + 1))
  done
  printf '%s\n' "${args[@]}"
}

mapfile -t panel < <(rings 12 12 255 90 200)
write panel.png +antialias "${panel[@]}"

# Text box: a dark rim, a lighter inner rim, a white field.
mapfile -t textbox < <(rings 12 12 120 200 255)
write textbox.png +antialias "${textbox[@]}"

# Check box, 10 by 10: a dark rim around a white field; the ticked one adds a dark tick.
mapfile -t box < <(rings 10 10 80 255)
write checkbox.png +antialias "${box[@]}"
write checkbox-ticked.png +antialias "${box[@]}" \
  -fill 'gray(35)' -draw 'rectangle 2,4 3,6' -draw 'rectangle 4,6 4,7' -draw 'rectangle 5,5 5,6' \
  -draw 'rectangle 6,4 6,5' -draw 'rectangle 7,2 7,4'

# Slider: a sunken groove and a raised button.
mapfile -t bar < <(rings 12 6 70 130)
write slider-bar.png +antialias "${bar[@]}"
mapfile -t button < <(rings 9 12 70 255 215)
write slider-button.png +antialias "${button[@]}"

# Tip ground: a thin rim; the kit tints it pale yellow.
mapfile -t tip < <(rings 8 8 100 255)
write tip.png +antialias "${tip[@]}"

# The kit's own pointer (only drawn when the application asks for it): a white arrow.
write pointer.png +antialias -size 12x17 xc:none -fill white -stroke black \
  -draw 'polygon 0,0 0,14 3,11 6,16 8,15 5,10 10,10'

cat >"$out/skin.txt" <<'EOF'
# Sizes for the widget kit, in pixels: lines of "key value"; '#' starts a comment.
# Nine-slice borders: the part of each image's edge that is not stretched.
panel.border 2
textbox.border 2
tip.border 1
slider.bar.border 2
slider.button.border 2
# Layout.
textbox.padding 2
tip.padding 2
checkbox.gap 3
slider.height 16
slider.bar.height 6
slider.button.width 9
slider.tick.length 3
EOF

echo "make-skin: wrote $(ls "$out" | wc -l) files to $out"
