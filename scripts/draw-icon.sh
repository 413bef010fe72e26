#!/usr/bin/env bash
# Draws the window icon: a touch key (rounded pad with a fingertip on it), a live signal
# curve rising over the key and the dashed threshold line it must cross to count as a touch.
# Writes the window icon and its 256 x 256 copy for the desktop icon theme.
# Needs ImageMagick's convert and awk. Usage: scripts/draw-icon.sh
# The PNG carries no time stamps, so redrawing an unchanged picture gives the same bytes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/src/Runtime/appicon2.png
themed=$top/packaging/icons/hicolor/256x256/apps/touchtuner.png

# A baseline with a little ripple and one touch peak well above the threshold line.
curve=$(awk 'BEGIN {
  for (x = 40; x <= 785; x += 5) {
    d = (x - 412) / 52.0
    y = 430 + 9 * sin(x / 23.0) - 330 * exp(-d * d / 2)
    printf "%d,%d ", x, y
  }
}')

# The window icon's source image is 825 x 805 RGBA; the window scales it as the desktop needs.
convert -size 825x805 xc:none \
  -fill '#1f3a5a' -stroke '#0c1e33' -strokewidth 14 \
  -draw 'roundrectangle 70,95 755,780 110,110' \
  -fill '#2f6a9e' -stroke none \
  -draw 'roundrectangle 110,135 715,740 80,80' \
  -fill 'rgba(255,255,255,0.18)' -stroke '#cfe6ff' -strokewidth 10 \
  -draw 'circle 412,600 412,470' \
  -fill '#f4c49a' -stroke '#9c5f35' -strokewidth 10 \
  -draw 'ellipse 412,600 78,100 0,360' \
  -fill none -stroke '#ffd34d' -strokewidth 12 \
  -draw 'stroke-dasharray 40 24 line 40,330 785,330' \
  -stroke '#56e06a' -strokewidth 22 \
  -draw "stroke-linejoin round stroke-linecap round polyline $curve" \
  -define png:exclude-chunks=date,time "PNG32:$out"
echo "wrote $out"

# Icon themes want square images: scale to fit and centre on a transparent square.
convert "$out" -resize 256x256 -background none -gravity center -extent 256x256 \
  -define png:exclude-chunks=date,time "PNG32:$themed"
echo "wrote $themed"
