#!/bin/sh
# The shards of `zel convert` spread over ssh hosts with GNU parallel, for
# machines without a scheduler: shard I of N runs on whichever host is free,
# each host converting its shard on all its cores.
#
#   sh tools/slurm/zel-convert-parallel.sh -S host1,host2,host3 -n 12 \
#      --to pdf --out /shared/out /shared/drawings
#
# -S HOSTS   the hosts, as GNU parallel's --sshlogin takes them (":" is this
#            machine); -n N the number of shards (default: 4 per host).
# The rest are `zel convert` arguments; paths must mean the same on every
# host (shared storage). Reports go to OUT/.reports/shard-I-of-N.jsonl; a
# shard that stopped is taken up again by running the same command.
# ZEL names the program on the hosts (default: zel on their PATH).
set -eu
hosts=""
shards=""
while [ $# -gt 0 ]; do
  case "$1" in
    -S) hosts=$2; shift 2 ;;
    -n) shards=$2; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$hosts" ] || { echo "usage: $0 -S HOSTS [-n SHARDS] --to EXT --out DIR INPUT..." >&2; exit 2; }
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "--out" ] && out=$a
  prev=$a
done
[ -n "$out" ] || { echo "$0: --out DIR is missing" >&2; exit 2; }
if [ -z "$shards" ]; then
  shards=$(( $(echo "$hosts" | tr ',' '\n' | grep -c .) * 4 ))
fi
mkdir -p "$out/.reports"
command -v parallel >/dev/null || { echo "$0: GNU parallel is not installed" >&2; exit 2; }
# Every argument is quoted for the remote shell by parallel (-q).
seq 0 $((shards - 1)) | parallel --will-cite -j1 --sshlogin "$hosts" -q \
  "${ZEL:-zel}" convert --skip-existing --shard "{}/$shards" \
  --report "$out/.reports/shard-{}-of-$shards.jsonl" "$@"
