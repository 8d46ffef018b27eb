#!/bin/sh
# Brings up a one-node Slurm cluster on loopback (munged, slurmctld and
# slurmd, each configured in a scratch folder and stopped at the end),
# submits tools/slurm/zel-convert.sbatch as an array of 4 tasks over a
# corpus of every readable format with a damaged file among them, waits,
# and checks the merged report: every input exactly once, with the status
# and output it should have. Needs root (slurmd starts jobs as their user)
# and the packages slurm-wlm, slurmctld, slurmd and munge.
# Usage: slurm_cluster_test.sh ZEL SOURCE_DIR
set -eu
ZEL=$1
SRC=$2
fail() {
  echo "FAIL: $*" >&2
  [ -n "${S:-}" ] && tail -n 15 "$S/log/"* >&2 2>/dev/null
  exit 1
}
for tool in munged slurmctld slurmd sbatch squeue; do
  command -v $tool >/dev/null || fail "$tool is not installed (sh tools/install-deps.sh installs it)"
done
[ "$(id -u)" -eq 0 ] || fail "the cluster test runs as root"

S=$(mktemp -d /tmp/zel-slurm-XXXXXX)
chmod 755 "$S"
mkdir -p "$S/log"
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  for p in $pids; do
    i=0
    while kill -0 "$p" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$p" 2>/dev/null || true
  done
  rm -rf "$S"
}
trap cleanup EXIT INT TERM

# munge: a key of our own and a socket in the scratch folder.
mkdir -m 700 "$S/munge"
dd if=/dev/urandom of="$S/munge/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$S/munge/munge.key"
munged --force --foreground --key-file="$S/munge/munge.key" --socket="$S/munge/munge.socket" \
  --pid-file="$S/munge/munged.pid" --log-file="$S/munge/munged.log" --seed-file="$S/munge/munged.seed" \
  2> "$S/munge/munged.out" &
pids="$pids $!"

# Ports from the pid, so two runs on one machine rarely meet.
base=$(( 20000 + ($$ % 2000) * 2 ))
host=$(hostname -s)
cpus=$(nproc)
mkdir -p "$S/state" "$S/spool" "$S/log"
cat > "$S/slurm.conf" <<CONF
ClusterName=zeltest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$base
SlurmdPort=$((base + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$S/munge/munge.socket
StateSaveLocation=$S/state
SlurmdSpoolDir=$S/spool
SlurmctldPidFile=$S/slurmctld.pid
SlurmdPidFile=$S/slurmd.pid
SlurmctldLogFile=$S/log/slurmctld.log
SlurmdLogFile=$S/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=zelnode NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=batch Nodes=zelnode Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$S/slurm.conf"
slurmctld -D -i -f "$SLURM_CONF" > "$S/log/slurmctld.out" 2>&1 &
pids="$pids $!"
slurmd -D -N zelnode -f "$SLURM_CONF" > "$S/log/slurmd.out" 2>&1 &
pids="$pids $!"

# The node is up when sinfo says it is idle.
i=0
until sinfo -h -N -o '%t' 2>/dev/null | grep -q idle; do
  i=$((i + 1))
  if [ $i -gt 120 ]; then
    tail -20 "$S/log/slurmctld.log" "$S/log/slurmd.log" "$S/log/"*.out >&2 || true
    fail "the node did not come up"
  fi
  sleep 0.5
done

# The corpus: one or more files of every format zel reads, one damaged.
C="$S/corpus"
mkdir -p "$C/cad" "$C/metafiles" "$C/plots" "$C/pictures"
D="$SRC/tests/data"
cp "$SRC/examples/shapes.pdf" "$SRC/examples/pages-and-groups.pdf" "$C/"
cp "$D/ai/pdfai_inkscape_shapes.ai" "$D/ai/pstoedit_ps2ai_shapes.ai" "$C/"
cp "$D/dxf/ezdxf_r2000_entities.dxf" "$D/dxf/inkscape_r12_shapes.dxf" "$C/cad/"
cp "$D/emf/inkscape_shapes.emf" "$C/metafiles/"
cp "$D/wmf/libreoffice_shapes.wmf" "$C/metafiles/"
cp "$D/hpgl/gnuplot_hpgl.plt" "$C/plots/"
cp "$D/wmf/corrupt_truncated_libreoffice_shapes.wmf" "$C/metafiles/corrupt.wmf"
cp "$D/svg-sources/shapes.svg" "$C/drawing.svg"
cp "$D/pictures/png/png_palette8_photo.png" "$D/pictures/jpeg/jpeg_baseline_444_quad.jpg" \
   "$D/pictures/gif/gif89a_quad.gif" "$D/pictures/bmp/bmp3_24bit_quad.bmp" "$C/pictures/"
chmod -R a+rX "$S"

OUT="$S/out"
cd "$S"
job=$(ZEL="$ZEL" ZEL_TO=pdf ZEL_OUT="$OUT" ZEL_REPORTS="$S/reports" \
      sbatch --parsable --array=0-3 --output="$S/log/task-%a.log" "$SRC/tools/slurm/zel-convert.sbatch" "$C") ||
  fail "sbatch refused the array"
job=${job%%;*}
i=0
while [ -n "$(squeue -h -j "$job" 2>/dev/null)" ]; do
  i=$((i + 1))
  [ $i -gt 600 ] && fail "the array job did not finish in 5 minutes"
  sleep 0.5
done

ls "$S/reports" | sort > "$S/report-files"
printf 'shard-0-of-4.jsonl\nshard-1-of-4.jsonl\nshard-2-of-4.jsonl\nshard-3-of-4.jsonl\n' | cmp -s - "$S/report-files" ||
  { fail "the four tasks did not each write a report: $(cat "$S/report-files")"; }
cat "$S/reports"/*.jsonl > "$S/merged.jsonl"

# Every input once; the damaged one failed, every other one converted, and
# each converted output exists below OUT with its folder kept.
python3 - "$S/merged.jsonl" "$C" "$OUT" <<'PY'
import json, os, sys
merged, corpus, out = sys.argv[1:]
records = [json.loads(line) for line in open(merged)]
inputs = sorted(os.path.relpath(os.path.join(d, f), corpus) for d, _, fs in os.walk(corpus) for f in fs)
seen = sorted(os.path.relpath(r["path"], corpus) for r in records)
assert seen == inputs, ("inputs and report differ", seen, inputs)
for r in records:
    rel = os.path.relpath(r["path"], corpus)
    if "corrupt" in rel:
        assert r["status"] == "failed" and r["error"], r
        assert not os.path.exists(r["output"]), r
    else:
        assert r["status"] == "converted", r
        expect = os.path.join(out, os.path.splitext(rel)[0] + ".pdf")
        assert r["output"] == expect and os.path.getsize(expect) > 0, (r, expect)
        assert r["pages"] >= 1 and r["shapes"] >= 1, r
print("merged report: %d inputs, each once" % len(records))
PY
