#!/usr/bin/env bash
# The random-key soak: key scripts generated from a seed run on the headless
# editor in modes 12, 9, 8, 7, 1 and 13, its invariants checked at every key
# and its files after every run. Built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/), or with --plain in build/.
#
#   scripts/soak.sh [--plain] [--jobs J] [--keys N] [--seed N] [more tessaro_soak options]
#
#   --keys N      keys in all (default 1000000), shared out among the jobs
#   --seed N      the first job's seed (default: from the clock); job j has N + j
#   --jobs J      soaks side by side (default: the number of processors)
#   --run-keys N, --modes 12,9,..., --quit-percent P   passed on (see tests/soak/main.cpp)
#
# Each job prints its seed first; a failing run is kept with its script and
# starting folder, and the line to replay it is printed. The same seed and
# keys give the same runs, so `scripts/soak.sh --jobs 1 --seed N --keys K`
# repeats a job that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build-sanitize
keys=1000000
seed=$(( $(date +%s) % 1000000007 ))
jobs=$(nproc)
pass=()
while (($#)); do
  case $1 in
    --plain) tree=build; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) pass+=("$1"); shift ;;
  esac
done
if [[ $tree == build ]]; then scripts/build.sh tessaro_soak >&2; else scripts/build.sh --sanitize tessaro_soak >&2; fi

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-soak-jobs-XXXXXX")
start=$SECONDS
pids=()
for ((j = 0; j < jobs; j++)); do
  share=$(( keys / jobs + (j < keys % jobs ? 1 : 0) ))
  mkdir -p "$work/job$j"
  "$tree/tessaro_soak" --seed $((seed + j)) --keys "$share" --work "$work/job$j" "${pass[@]}" \
    >"$work/job$j.log" 2>&1 &
  pids+=($!)
done
status=0
for ((j = 0; j < jobs; j++)); do
  if ! wait "${pids[j]}"; then status=1; fi
  cat "$work/job$j.log"
done
echo "soak: $keys keys in $jobs jobs (seeds $seed to $((seed + jobs - 1))) in $((SECONDS - start)) s on $tree" >&2
if ((status == 0)); then
  rm -rf "$work"
else
  echo "soak: FAILED; the failing runs are kept under $work" >&2
fi
exit $status
