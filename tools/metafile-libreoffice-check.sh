#!/bin/sh
# LibreOffice Draw opens our Enhanced Metafiles: a few corpus drawings are
# imported and exported again as EMF by zel, LibreOffice (headless) turns
# each EMF into a PNG, and that picture is compared with zel's own picture
# of the same EMF. Both are cropped to their ink and brought to 60 x 40
# cells; the mean absolute difference (0 to 1) must stay below 0.06 and the
# proportions within 4%. LibreOffice is large, so this check is a script and
# not part of the test suite: run it by hand after changing the writer.
#
#   tools/metafile-libreoffice-check.sh [ZEL_PROGRAM]
#
# Needs libreoffice-draw-nogui and imagemagick.
set -eu
ZEL=${1:-build/release/app/zel}
command -v soffice >/dev/null || { echo "soffice is missing: apt-get install libreoffice-draw-nogui" >&2; exit 1; }
command -v compare >/dev/null || { echo "ImageMagick is missing: apt-get install imagemagick" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for src in tests/data/emf/inkscape_shapes.emf tests/data/emf/libreoffice_mixed.emf \
           tests/data/emf/inkscape_text_records.emf tests/data/wmf/uemf_placeable_records.wmf \
           tests/data/emf/inkscape_curves.emf; do
  name=$(basename "$src" | sed 's/\.[^.]*$//')
  "$ZEL" --export "$tmp/$name.emf" "$src" 2>/dev/null
  "$ZEL" --export "$tmp/$name.ours.png" --size 800 "$tmp/$name.emf" 2>/dev/null
  HOME="$tmp/home" soffice --headless --convert-to png --outdir "$tmp/lo" "$tmp/$name.emf" >/dev/null 2>&1
  if [ ! -s "$tmp/lo/$name.png" ]; then
    echo "$name: LibreOffice did not open the file"
    status=1
    continue
  fi
  convert "$tmp/lo/$name.png" -trim +repage "$tmp/lo.png"
  convert "$tmp/$name.ours.png" -trim +repage "$tmp/ours.png"
  lo_size=$(identify -format '%w %h' "$tmp/lo.png")
  our_size=$(identify -format '%w %h' "$tmp/ours.png")
  convert "$tmp/lo.png" -filter Box -resize '60x40!' "$tmp/a.png"
  convert "$tmp/ours.png" -filter Box -resize '60x40!' "$tmp/b.png"
  mae=$(compare -metric MAE "$tmp/a.png" "$tmp/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  verdict=$(echo "$lo_size $our_size $mae" | awk '{ r = ($1 / $2) / ($3 / $4); ok = (r > 0.96 && r < 1.04 && $5 < 0.06); printf "%s aspect ratio %.3f", ok ? "ok" : "DIFFERENT", r }')
  echo "$name: LibreOffice $lo_size, zel $our_size, mean difference $mae: $verdict"
  case "$verdict" in ok*) ;; *) status=1 ;; esac
done
exit $status
