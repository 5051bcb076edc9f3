#!/usr/bin/env bash
# Renders the artwork's SVG sources into the PNG files kept beside them:
# the program icon in the sizes of window icons, and the splash logo.
# Needs rsvg-convert (Debian librsvg2-bin). Run again after editing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" icon.svg -o "icon-$size.png"
done
rsvg-convert -w 273 -h 236 logo.svg -o logo.png
