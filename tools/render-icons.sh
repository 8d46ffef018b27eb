#!/bin/sh
# Renders the program's icon (data/icons/zel.svg) into the fixed sizes of the
# hicolor theme under data/icons/hicolor. Run after changing the SVG; needs
# rsvg-convert (librsvg2-bin).
set -e
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" zel.svg -o "hicolor/${size}x${size}/apps/zel.png"
done
