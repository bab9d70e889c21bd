#!/usr/bin/env python3
"""Runs random programs (random_programs.py) in PC-BASIC and in the editor's
runner and holds the runner to PC-BASIC: the same end line, printed text and
final screen (run_compare.py). Program k of a run is made from seed
SEED + k alone, so a failing one is made again with --seed SEED+k --count 1.

  random_in_both.py TESRO2                       the test: seed 1, 500 programs
  random_in_both.py TESRO2 --seed S --count N    N programs from seed S
  random_in_both.py TESRO2 --seconds T           the soak: programs until T seconds
                                                 have passed (seed from --seed or 1)
  --keep DIR                                     the failing programs are kept in DIR
  --jobs J                                       programs run side by side (2)

A program PC-BASIC does not end within its statement budget is left out
(and counted): it is the generator's, not the runner's.
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import argparse
import pathlib
import shutil
import sys
import tempfile
import time
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pcbasic_run import BUDGET, PcBasicFailed, pcbasic_python, run_in_pcbasic  # noqa: E402
from random_programs import random_program  # noqa: E402
from run_compare import compare_runs  # noqa: E402
from runner_run import RunnerFailed, run_in_runner  # noqa: E402
from saved_shape_in_basic import find_pcbasic  # noqa: E402

TEST_COUNT = 500


def check_seed(seed, tesro2, python, work):
    """(seed, faults, left out) for the program of one seed."""
    folder = work / f"seed{seed}"
    folder.mkdir()
    program = folder / "RANDOM.BAS"
    program.write_bytes(random_program(seed).encode("ascii"))
    try:
        pc = run_in_pcbasic(python, program, budget=50_000, timeout=60)
        if pc["end"] == BUDGET:
            return seed, [], True
        runner = run_in_runner(tesro2, program)
    except (PcBasicFailed, RunnerFailed) as failed:
        return seed, [str(failed)], False
    return seed, compare_runs(pc, runner), False


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("tesro2")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int)
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--keep", type=pathlib.Path)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    if args.count is not None and args.seconds is not None:
        parser.error("--count or --seconds, not both")
    count = args.count if args.count is not None else None if args.seconds else TEST_COUNT
    tesro2 = pathlib.Path(args.tesro2).resolve()
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
    python = pcbasic_python(pcbasic)
    started = time.monotonic()
    seeds = iter(range(args.seed, args.seed + count) if count is not None else range(args.seed, 1 << 62))
    ran = left_out = 0
    failed = []
    with tempfile.TemporaryDirectory(prefix="tessaro_random_") as tmp, ThreadPoolExecutor(args.jobs) as pool:
        work = pathlib.Path(tmp)
        running = set()
        while True:
            while len(running) < args.jobs and (args.seconds is None or time.monotonic() - started < args.seconds):
                seed = next(seeds, None)
                if seed is None:
                    break
                running.add(pool.submit(check_seed, seed, tesro2, python, work))
            if not running:
                break
            done, running = wait(running, return_when=FIRST_COMPLETED)
            for run in done:
                seed, faults, skipped = run.result()
                ran += 1
                left_out += skipped
                if faults:
                    failed.append(seed)
                    print(f"seed {seed}: FAIL", flush=True)
                    for fault in faults[:4]:
                        print(f"  {fault}")
                    if args.keep:
                        args.keep.mkdir(parents=True, exist_ok=True)
                        shutil.copy(work / f"seed{seed}" / "RANDOM.BAS", args.keep / f"RANDOM{seed}.BAS")
                shutil.rmtree(work / f"seed{seed}", ignore_errors=True)
    print(f"{ran} programs from seed {args.seed} in {time.monotonic() - started:.0f} s: {len(failed)} failed, "
          f"{left_out} left out (over PC-BASIC's budget)" + (f"; failing seeds {sorted(failed)[:20]}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
