#!/usr/bin/env bash
# The two programs of bench/basic_run_bench.cpp timed as commands: the play
# loop of an M save in mode 9 (numbered, on a screen PC-BASIC has) and the arithmetic
# loop, run by `tesro2 --headless --run` and by PC-BASIC (`pcbasic -n`).
# PC-BASIC's play loop waits its pauses in real time; the runner's headless
# run moves its virtual clock by the script's wait steps, so its figure is
# the work without the waits. Usage: bench/basic_against_pcbasic.sh [build/tesro2]
set -euo pipefail
tesro2=$(realpath "${1:-build/tesro2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Enter Right Enter Down Down Right 2 Enter Left Left Down 3 Up Up Enter M Enter "anim" Enter\n' >save.txt
"$tesro2" --headless --no-title --gw-basic --keys save.txt 9 >/dev/null
cat >ARITH.BAS <<'PROGRAM'
10 DEFINT I
20 S# = 0: T! = 1
30 FOR I = 1 TO 30000
40 S# = S# + I * 2 / 3 - (I MOD 7)
50 T! = T! * 1.0001 + SQR(I)
60 NEXT I
70 END
PROGRAM
waits=$(for _ in $(seq 2000); do printf 'wait:0.05 idle:1 '; done)
echo "$waits" >waits.txt
echo "idle:10000000" >idle.txt
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }
for program in ANIM.BAS ARITH.BAS; do
  keys=idle.txt
  [[ $program == ANIM.BAS ]] && keys=waits.txt
  echo "$program: tesro2 --run $(seconds "$tesro2" --headless --run "$program" --keys "$keys") s," \
    "pcbasic $(seconds timeout 600 pcbasic -n -q "$program") s"
done
