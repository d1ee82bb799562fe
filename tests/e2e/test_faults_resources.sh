#!/usr/bin/env bash
# Missing and damaged resources. Started from a folder without res/ (and from a copy of the
# program, so that no res/ beside the executable is found either), the program runs with its
# built-in font and plain widgets. With every font and skin file of a copied res/ cut short,
# emptied, replaced by text, given a PNG signature followed by garbage, replaced by a FIFO, or
# swapped with one another, it runs the same. In every case: the window shows the panel, a slot can be switched on
# (printing "1") and its curve appears over the grid, and Escape ends the program with status 0.
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d /tmp/curvemill-res.XXXXXX)
cp "$1" "$work/curvemill"
E2E_BIN_COPY="$work/curvemill"
mkdir -p "$work/empty"
e2e_begin "$E2E_BIN_COPY" "$work/empty"
trap 'e2e_cleanup; rm -rf "$work"' EXIT

shot="$E2E_TMP/shot.png"

# How many pixels of a region are lit (grey level above 39 %): text, widgets, curves, grid.
lit() { e2e_look "$shot" bright "$1" 39; }

check_running() {
  local what=$1
  e2e_shot "$shot"
  [ "$(lit 480x480+510+10)" -gt 500 ] || e2e_fail "$what: the panel is dark"
  [ "$(lit 500x500+0+0)" -gt 500 ] || e2e_fail "$what: the plot square is dark"
  e2e_click_enable 0
  e2e_wait_line 1
  e2e_move 750 440
  curve_on() { [ "$(e2e_curve_row "$shot" 400)" != none ]; }
  e2e_shot_until "$shot" curve_on || e2e_fail "$what: slot 0 was switched on but no curve shows"
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$what: exit status $E2E_STATUS"
  if grep -qiE 'sanitizer|runtime error|segmentation|abort' "$E2E_ERR"; then e2e_fail "$what: errors reported"; fi
}

# No res/ anywhere the program looks. An installed copy of the program's data would be found
# instead; then this case proves nothing and says so.
if ! grep -q 'Skin2 not found' "$E2E_ERR"; then
  echo "SKIPPED the case without res/: the program found its resources elsewhere:" >&2
  cat "$E2E_ERR" >&2
  e2e_key Escape
  e2e_wait_exit
else
  check_running "no res/"
fi

# Every file of a fresh copy of res/, damaged one way.
damage() {
  local how=$1 file=$2 size
  size=$(stat -c %s "$file")
  case $how in
    truncated) truncate -s $((size / 2)) "$file" ;;
    empty) : > "$file" ;;
    text) printf 'this is not what it claims to be\n' > "$file" ;;
    png-garbage) { printf '\x89PNG\r\n\x1a\n'; head -c 3000 /dev/urandom; } > "$file" ;;
    fifo) rm "$file" && mkfifo "$file" ;;  # nobody ever writes into it
  esac
}
for how in truncated empty text png-garbage fifo swapped; do
  folder="$work/$how"
  mkdir -p "$folder"
  cp -r "$E2E_ROOT/res" "$folder/res"
  if [ "$how" = swapped ]; then
    # Each font holds a skin image and each image a font.
    cp "$folder/res/coders_crux.ttf" "$E2E_TMP/font"
    for png in "$folder"/res/Skin2/*.png; do cp "$E2E_TMP/font" "$png"; done
    cp "$E2E_ROOT/res/Skin2/panel.png" "$folder/res/coders_crux.ttf"
    cp "$E2E_ROOT/res/Skin2/textbox.png" "$folder/res/04B_03__.ttf"
  else
    for file in "$folder"/res/*.ttf "$folder"/res/Skin2/*; do damage "$how" "$file"; done
  fi
  e2e_launch "$folder"
  check_running "res/ $how"
done
echo "faults, resources: ok"
