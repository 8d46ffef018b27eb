#!/bin/sh
# Opening a PDF another program wrote, side by side with Inkscape on the
# same file: a drawing of 10,000 shapes (bench/pdf_import_gen.py) made into
# a PDF by cairo (rsvg-convert -f pdf), then
#   zel --info FILE                       (open, list every shape)
#   zel --export out.svg FILE             (open and write SVG)
#   inkscape FILE --export-type=svg       (open and write SVG)
# Each runs alternately RUNS times (default 5); the table gives medians of
# wall time and of CPU time (user + system) and zel's share of Inkscape's
# time (the target is at most 0.05). Needs librsvg2-bin and time from
# tools/install-deps.sh, and inkscape (apt-get install inkscape; no test
# needs it, so the install script leaves it out).
#
#   sh bench/pdf_import.sh [BUILD_DIR]     (default build/release)
set -eu
BUILD=${1:-build/release}
RUNS=${RUNS:-5}
SHAPES=${SHAPES:-10000}
ZEL=$BUILD/app/zel
HERE=$(dirname "$0")
for tool in rsvg-convert inkscape /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "pdf_import.sh: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done
[ -x "$ZEL" ] || { echo "pdf_import.sh: build zel first" >&2; exit 1; }

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
python3 "$HERE/pdf_import_gen.py" "$SHAPES" "$DIR/big.svg"
rsvg-convert -f pdf -o "$DIR/big.pdf" "$DIR/big.svg"
"$ZEL" --info "$DIR/big.pdf" >"$DIR/info.json" 2>/dev/null
shapes=$(grep -o '"kind"' "$DIR/info.json" | wc -l)

run() {  # NAME CMD...: one timed run, appends "wall cpu" to $DIR/NAME
  name=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$DIR/t" "$@" >/dev/null 2>"$DIR/err" || { cat "$DIR/err" >&2; exit 1; }
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$DIR/t" >>"$DIR/$name"
}
median() {  # FILE COLUMN
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
i=0
while [ "$i" -lt "$RUNS" ]; do
  run info "$ZEL" --info "$DIR/big.pdf"
  run export "$ZEL" --export "$DIR/zel.svg" "$DIR/big.pdf"
  HOME="$DIR" run inkscape inkscape "$DIR/big.pdf" --export-type=svg --export-filename="$DIR/inkscape.svg"
  i=$((i + 1))
done
wi=$(median "$DIR/inkscape" 1); ci=$(median "$DIR/inkscape" 2)
echo "PDF of $(wc -c <"$DIR/big.pdf") bytes from $SHAPES SVG shapes; zel reads $shapes shapes; medians of $RUNS runs"
echo "| run                        |   wall |    cpu | share of Inkscape (wall, cpu) |"
echo "|----------------------------|--------|--------|-------------------------------|"
for name in info export; do
  w=$(median "$DIR/$name" 1); c=$(median "$DIR/$name" 2)
  awk -v l="zel --$name" -v w="$w" -v c="$c" -v wi="$wi" -v ci="$ci" 'BEGIN {
    printf "| %-26s | %5.2fs | %5.2fs | %8.3f %8.3f              |\n", l, w, c, w / wi, c / ci }'
done
awk -v w="$wi" -v c="$ci" 'BEGIN { printf "| %-26s | %5.2fs | %5.2fs |                               |\n", "inkscape --export-type=svg", w, c }'
