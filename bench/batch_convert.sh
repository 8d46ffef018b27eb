#!/bin/sh
# `zel convert` side by side with Inkscape on the same 1,000 files: the
# vector formats both read without a display (SVG, EMF, WMF and PDF-based
# Illustrator files from tests/data), repeated into folders of 16, converted
# to PDF. Inkscape gets its fastest form: many files per invocation
# (`inkscape --export-type=pdf F1 F2 ...`, 50 a call), as many invocations
# at once as `zel convert` has workers. Prints files per second of each,
# the ratio, and the speed-up of --jobs 2 over --jobs 1.
#
#   sh bench/batch_convert.sh [BUILD_DIR]     (default build/release)
# FILES sets the count (default 1000), RUNS the rounds (default 3; each
# figure is the median, the programs taking turns). Needs inkscape.
set -eu
BUILD=${1:-build/release}
FILES=${FILES:-1000}
RUNS=${RUNS:-3}
ZEL=$BUILD/app/zel
SRC=$(cd "$(dirname "$0")/.." && pwd)
command -v inkscape >/dev/null || { echo "batch_convert.sh: inkscape is missing" >&2; exit 1; }
[ -x "$ZEL" ] || { echo "batch_convert.sh: build zel first" >&2; exit 1; }
JOBS=$(nproc)

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
D=$SRC/tests/data
set -- svg-sources/shapes.svg svg-sources/curves.svg svg-sources/groups.svg svg-sources/mixed.svg \
  svg-sources/text.svg emf/inkscape_shapes.emf emf/inkscape_curves.emf emf/libreoffice_shapes.emf \
  emf/libreoffice_mixed.emf emf/pstoedit_shapes.emf wmf/inkscape_shapes.wmf wmf/libreoffice_shapes.wmf \
  wmf/inkscape_curves.wmf ai/pdfai_inkscape_shapes.ai ai/pdfai_libreoffice_shapes.ai ai/pdfai_gs_shapes_uncompressed.ai
n=0
copy=0
while [ $n -lt "$FILES" ]; do
  mkdir -p "$DIR/in/$copy"
  for f in "$@"; do
    [ $n -lt "$FILES" ] || break
    name=$(echo "$f" | tr '/' '_')
    cp "$D/$f" "$DIR/in/$copy/$name"
    echo "$DIR/in/$copy/$name" >>"$DIR/list"
    n=$((n + 1))
  done
  copy=$((copy + 1))
done

now() { date +%s.%N; }
# zel_run NAME JOBS: converts the list, prints the seconds.
zel_run() {
  rm -rf "$DIR/out-$1"
  t0=$(now)
  "$ZEL" convert --to pdf --jobs "$2" --out "$DIR/out-$1" --report "$DIR/report-$1" "@$DIR/list" 2>"$DIR/err-$1" ||
    { tail -3 "$DIR/err-$1" >&2; exit 1; }
  t1=$(now)
  converted=$(grep -c '"status":"converted"' "$DIR/report-$1")
  [ "$converted" -eq "$FILES" ] || { echo "batch_convert.sh: zel converted $converted of $FILES" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}
ink_run() {
  find "$DIR/in" -name '*.pdf' -delete
  t0=$(now)
  xargs -n 50 -P "$JOBS" inkscape --export-type=pdf <"$DIR/list" >"$DIR/ink.log" 2>&1 || true
  t1=$(now)
  made=$(find "$DIR/in" -name '*.pdf' | wc -l)
  [ "$made" -eq "$FILES" ] || { echo "batch_convert.sh: inkscape wrote $made of $FILES" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}

median() { sort -n "$DIR/$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
r=0
while [ $r -lt "$RUNS" ]; do
  zel_run all "$JOBS" >>"$DIR/t-all"
  ink_run >>"$DIR/t-ink"
  zel_run one 1 >>"$DIR/t-one"
  zel_run two 2 >>"$DIR/t-two"
  r=$((r + 1))
done
zel_all=$(median t-all)
ink=$(median t-ink)
zel_1=$(median t-one)
zel_2=$(median t-two)
awk -v r="$RUNS" -v n="$FILES" -v j="$JOBS" -v z="$zel_all" -v i="$ink" -v z1="$zel_1" -v z2="$zel_2" 'BEGIN {
  printf "%d files to PDF on %d cores, median of %d rounds\n", n, j, r
  printf "| %-40s | %8s | %10s |\n", "", "seconds", "files/s"
  printf "| %-40s | %8.2f | %10.1f |\n", "zel convert (" j " workers)", z, n / z
  printf "| %-40s | %8.2f | %10.1f |\n", "inkscape (50 files a call, " j " at once)", i, n / i
  printf "| %-40s | %8.2f | %10.1f |\n", "zel convert --jobs 1", z1, n / z1
  printf "| %-40s | %8.2f | %10.1f |\n", "zel convert --jobs 2", z2, n / z2
  printf "zel / inkscape rate: %.1fx (target 50x)\n", i / z
  printf "--jobs 2 over --jobs 1: %.2fx (target 1.8x)\n", z1 / z2
}'
