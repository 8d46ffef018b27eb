#!/bin/sh
# Renders the program's SVG exports of the examples with every SVG peer the
# machine has (rsvg-convert, Chromium headless, Inkscape) and compares each
# picture with the program's own PNG export of the page (ImageMagick's
# compare, pixels differing by more than 25%, after both are scaled to the
# same width). Peers that are not installed are named and passed over.
# Usage: tools/svg_peer_check.sh [BUILD_DIR]   (default build/release)
set -u
build=${1:-build/release}
zel="$build/app/zel"
[ -x "$zel" ] || { echo "no $zel: build the zel target first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
width=800
chromium=$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)
inkscape=$(command -v inkscape || true)
rsvg=$(command -v rsvg-convert || true)
[ -n "$rsvg" ] || echo "rsvg-convert: not installed"
[ -n "$chromium" ] || echo "chromium: not installed"
[ -n "$inkscape" ] || echo "inkscape: not installed"
status=0
for pdf in examples/*.pdf; do
  name=$(basename "$pdf" .pdf)
  "$zel" --export "$work/$name.svg" --all-pages "$pdf" || { status=1; continue; }
  for svg in "$work/$name"-*.svg; do
    page=$(basename "$svg" .svg)
    n=${page##*-}
    "$zel" --export "$work/$page-ours.png" --page "$n" --size "$width" "$pdf" 2>/dev/null
    convert "$work/$page-ours.png" -resize "${width}x" "$work/$page-ours.png"
    for peer in rsvg chromium inkscape; do
      out="$work/$page-$peer.png"
      case $peer in
        rsvg) [ -n "$rsvg" ] && "$rsvg" -w "$width" -b white -o "$out" "$svg" ;;
        chromium) [ -n "$chromium" ] && "$chromium" --headless --disable-gpu --no-sandbox \
                    --screenshot="$out" --window-size="$width,$width" "file://$svg" >/dev/null 2>&1 ;;
        inkscape) [ -n "$inkscape" ] && "$inkscape" "$svg" --export-type=png --export-filename="$out" \
                    --export-width="$width" --export-background=white >/dev/null 2>&1 ;;
      esac
      [ -f "$out" ] || continue
      convert "$out" -trim +repage -resize "${width}x" "$out.trim.png"
      convert "$work/$page-ours.png" -trim +repage -resize "${width}x" "$work/ours.trim.png"
      diff=$(compare -metric AE -fuzz 25% "$out.trim.png" "$work/ours.trim.png" null: 2>&1)
      echo "$page $peer: $diff pixels differ"
    done
  done
done
exit $status
