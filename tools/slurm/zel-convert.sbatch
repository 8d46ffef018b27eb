#!/bin/sh
# One task of a Slurm job array runs `zel convert` on one shard of the inputs:
# task I of N takes exactly the inputs whose hash falls in shard I, so the
# tasks split the work without talking to each other, and a task that is
# requeued or resubmitted goes on where it stopped (--skip-existing).
#
#   ZEL_TO=pdf ZEL_OUT=/shared/out ZEL_REPORTS=/shared/reports \
#     sbatch --array=0-15 tools/slurm/zel-convert.sbatch /shared/drawings
#
# Arguments: the INPUTs (files, folders, @LIST), the same for every task.
# Environment (sbatch passes the submitting shell's by default):
#   ZEL          the zel program (default: zel on PATH)
#   ZEL_TO       the format written (default: pdf)
#   ZEL_OUT      the output folder, on storage every node sees (required)
#   ZEL_REPORTS  the folder of the reports, one per task (default: ZEL_OUT/.reports)
#   ZEL_TIMEOUT  the longest one file may take, in seconds (default 120)
# The array must count from 0 (--array=0-N-1); each task uses the CPUs Slurm
# gave it (--cpus-per-task).
#SBATCH --job-name=zel-convert
#SBATCH --array=0-3
#SBATCH --output=zel-convert-%A_%a.log
set -eu
: "${ZEL_OUT:?set ZEL_OUT to the output folder}"
: "${SLURM_ARRAY_TASK_ID:?submit this script as a job array: sbatch --array=0-3 ...}"
ZEL=${ZEL:-zel}
ZEL_TO=${ZEL_TO:-pdf}
ZEL_REPORTS=${ZEL_REPORTS:-$ZEL_OUT/.reports}
COUNT=${SLURM_ARRAY_TASK_COUNT:-$(( ${SLURM_ARRAY_TASK_MAX:?} + 1 ))}
mkdir -p "$ZEL_REPORTS"
set -- --to "$ZEL_TO" --out "$ZEL_OUT" --skip-existing --timeout "${ZEL_TIMEOUT:-120}" \
  --shard "$SLURM_ARRAY_TASK_ID/$COUNT" \
  --report "$ZEL_REPORTS/shard-$SLURM_ARRAY_TASK_ID-of-$COUNT.jsonl" "$@"
[ -n "${SLURM_CPUS_PER_TASK:-}" ] && set -- --jobs "$SLURM_CPUS_PER_TASK" "$@"
exec "$ZEL" convert "$@"
