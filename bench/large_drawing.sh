#!/bin/sh
# Large drawings side by side with peer programs on the same files:
#   open and save again   zel --export copy.pdf   vs qpdf --recompress-flate --compression-level=6
#   open                  zel --info              vs qpdf --check
#   (and what saving adds to the open document's memory, measured in-process)
#   render 10,000 shapes  zel --export out.bmp --size 1024  vs mutool draw -A 0 at 1024 x 768
# and the stylus-move and repaint benchmarks of the same page.
#
# The inputs are written by our own writer (make_bench_drawing): 100,000
# shapes of the rendering benchmark's mix on 4 pages, and its first 10,000
# on one page. Each pair runs alternately RUNS times (default 7); the table
# gives medians of wall time and of CPU time (user + system, the fairer
# figure on a loaded machine), the ratio of ours to the peer's, and peak
# memory. Needs qpdf, mupdf-tools and time (tools/install-deps.sh).
#
#   sh bench/large_drawing.sh [BUILD_DIR]     (default build/release)
set -eu
BUILD=${1:-build/release}
RUNS=${RUNS:-7}
ZEL=$BUILD/app/zel
MAKE=$BUILD/bench/make_bench_drawing
for tool in qpdf mutool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "large_drawing.sh: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done
[ -x "$ZEL" ] && [ -x "$MAKE" ] && [ -x "$BUILD/bench/save_memory" ] || { echo "large_drawing.sh: build zel, make_bench_drawing and save_memory first" >&2; exit 1; }

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
"$MAKE" "$DIR/big.pdf" 100000
"$MAKE" "$DIR/small.pdf" 10000

# run NAME CMD...: one timed run, appends "wall cpu peakKB" to $DIR/NAME.
run() {
  name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$DIR/t" "$@" >/dev/null 2>"$DIR/err" || { cat "$DIR/err" >&2; exit 1; }
  awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$DIR/t" >>"$DIR/$name"
}
median() {  # column of file
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() {  # label ours peer
  w1=$(median "$DIR/$2" 1); c1=$(median "$DIR/$2" 2); m1=$(median "$DIR/$2" 3)
  w2=$(median "$DIR/$3" 1); c2=$(median "$DIR/$3" 2); m2=$(median "$DIR/$3" 3)
  awk -v l="$1" -v w1="$w1" -v c1="$c1" -v m1="$m1" -v w2="$w2" -v c2="$c2" -v m2="$m2" 'BEGIN {
    printf "| %-22s | %6.2f s %6.2f s %5.0f MB | %6.2f s %6.2f s %5.0f MB | %5.2fx %5.2fx |\n",
      l, w1, c1, m1 / 1024, w2, c2, m2 / 1024, w1 / w2, c1 / c2 }'
}

i=0
while [ $i -lt "$RUNS" ]; do
  run save "$ZEL" --export "$DIR/copy.pdf" "$DIR/big.pdf"
  run qpdf_save qpdf --recompress-flate --compression-level=6 "$DIR/big.pdf" "$DIR/out.pdf"
  run info "$ZEL" --info "$DIR/big.pdf"
  run qpdf_check qpdf --check "$DIR/big.pdf"
  run render "$ZEL" --export "$DIR/out.bmp" --size 1024 "$DIR/small.pdf"
  run mutool mutool draw -q -A 0 -w 1024 -h 768 -o "$DIR/out.ppm" "$DIR/small.pdf"
  i=$((i + 1))
done
# What we write must stay readable by the peers.
qpdf --check "$DIR/copy.pdf" >/dev/null

echo "Medians of $RUNS alternating runs: wall, CPU (user + system), peak memory"
echo "| work                   | zel                          | peer                         | ratio wall cpu |"
row "open and save again" save qpdf_save
row "open (--info)" info qpdf_check
row "render 10,000 at 1024" render mutool

# What the save adds to the open document's resident memory (in-process).
set -- $("$BUILD/bench/save_memory" "$DIR/big.pdf" "$DIR/copy.pdf")
echo "Save of the open 100,000-shape drawing: resident $(($1 / 1024)) MB open, peak $(($2 / 1024)) MB while saving, +$3 %"

# In-process benchmarks of the same page: one stylus move dragging all
# 10,000 shapes, and the repaint after a drag with smoothing on and off.
for b in tool_bench:BM_DragSelection/10000 smooth_paint_bench:BM_RepaintAfterDrag; do
  exe=${b%%:*}
  [ -x "$BUILD/bench/$exe" ] && "$BUILD/bench/$exe" --benchmark_filter="${b#*:}" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
done
