#!/usr/bin/env python3
"""Runs the programs the editor saves in PC-BASIC and in the editor's runner
(tesro2 --headless --run) and holds the runner to PC-BASIC: the same end
line, printed text and final screen (run_compare.py).

The editor (headless) paints shapes and saves them, with the keys of
numbered_in_basic.py:

  numbered    --gw-basic files, S, T and M saves in modes 1, 7, 8 and 9, odd
              grid sizes and a file filled until the editor refused a block:
              the same file run as it stands in both
  unnumbered  the default form of the same saves: the runner runs it and is
              held to PC-BASIC's run of its numbered twin (the same keys with
              --gw-basic), as PC-BASIC reads no unnumbered file
  12 and 13   modes PC-BASIC has no screen for: the runner's screen must show
              each block's cells in its slot and nothing else (the play loop
              of an M save ends on its background alone), as the editor's own
              tested PUT draws them

Usage: saved_in_both.py TESRO2
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import os
import pathlib
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from numbered_in_basic import Fault, blank, block_places, fill, overlay, painted, run_editor, saved, shape  # noqa
from numbered_in_basic import play_background  # noqa: E402
from pcbasic_run import PcBasicFailed, pcbasic_python, run_in_pcbasic  # noqa: E402
from run_compare import compare_runs  # noqa: E402
from runner_run import RunnerFailed, run_in_runner  # noqa: E402
from saved_shape_in_basic import find_pcbasic  # noqa: E402

OWN_MODES = {12: dict(size=(640, 480)), 13: dict(size=(320, 200))}


def save(tesro2, folder, mode, grid, kinds, gw, frames=1):
    """Paints and saves: one block of kind S or T, or an M save of `frames`
    frames. Returns the program's path and the cells of each block."""
    folder.mkdir(parents=True)
    seed = mode * 100 + grid[0]
    # Modes 12 and 13 are painted in the first 16 colours, as the keys of
    # paint_keys choose them.
    cells = [shape(7 if mode in OWN_MODES else mode, grid, seed + k, 0.25 if kinds == "M" else 1.0)
             for k in range(frames)]
    name = "anim" if kinds == "M" else "ship"
    run_editor(tesro2, folder, mode, painted(grid, cells) + saved(kinds, name, frames=frames), gw=gw)
    program = folder / f"{name.upper()}.BAS"
    if not program.exists():
        raise Fault(f"the editor saved no {program.name}")
    return program, cells


def run_both(tesro2, python, program, twin=None):
    """The faults of the runner's run of program against PC-BASIC's run of
    twin (the program itself when None)."""
    try:
        pc = run_in_pcbasic(python, twin or program)
        runner = run_in_runner(tesro2, program)
    except (PcBasicFailed, RunnerFailed) as failed:
        return [str(failed)]
    return compare_runs(pc, runner)


def numbered_case(ctx, mode, grid, kinds, filled=False):
    tesro2, python, folder = ctx
    if filled:
        folder.mkdir()
        blocks, _ = fill(tesro2, folder, mode, grid, kinds, seed=mode * 10)
        program, summary = folder / "SHIP.BAS", f"{len(blocks)} blocks"
    else:
        program, _ = save(tesro2, folder, mode, grid, kinds, gw=True, frames=3 if kinds == "M" else 1)
        summary = program.name
    return summary, run_both(tesro2, python, program)


def unnumbered_case(ctx, mode, grid, kinds):
    tesro2, python, folder = ctx
    frames = 3 if kinds == "M" else 1
    program, _ = save(tesro2, folder / "default", mode, grid, kinds, gw=False, frames=frames)
    twin, _ = save(tesro2, folder / "numbered", mode, grid, kinds, gw=True, frames=frames)
    return f"{program.name} against its numbered twin", run_both(tesro2, python, program, twin)


def own_mode_case(ctx, mode, grid, kinds):
    """The runner's screen against the shape: each block in its slot on
    black, or, after an M save's play loop, the loop's background alone."""
    tesro2, _, folder = ctx
    frames = 3 if kinds == "M" else 1
    program, cells = save(tesro2, folder, mode, grid, kinds, gw=False, frames=frames)
    try:
        runner = run_in_runner(tesro2, program)
    except RunnerFailed as failed:
        return program.name, [str(failed)]
    width, height = OWN_MODES[mode]["size"]
    if kinds == "M":
        want = play_background(width, height)
    else:
        want = overlay(blank(width, height), cells[0], *block_places(width, height)[0])
    faults = [] if runner["end"] == "Ok" else [f"the runner ends {runner['end']!r}, not 'Ok'"]
    if runner["printed"]:
        faults.append(f"the runner printed {runner['printed'][:200]!r}")
    got = runner["screen"]
    if got is None or (len(got), len(got[0])) != (height, width):
        return program.name, faults + ["the runner's screen is not the mode's"]
    bad = [(x, y) for y in range(height) if got[y] != want[y] for x in range(width) if got[y][x] != want[y][x]]
    if bad:
        x, y = bad[0]
        faults.append(f"{len(bad)} pixels differ from the shape, first at ({x}, {y}): the runner {got[y][x]}, "
                      f"the shape {want[y][x]}")
    return program.name, faults


CASES = [(f"numbered, mode {m}, {k}, {g[0]} x {g[1]}", numbered_case, (m, g, k))
         for m, g, k in [(1, (11, 13), "S"), (7, (25, 20), "T"), (8, (79, 80), "S"), (9, (80, 80), "T"),
                         (7, (11, 13), "M"), (9, (25, 20), "M"), (1, (79, 50), "T")]]
CASES += [("numbered, mode 8, ST, 11 x 13, filled", numbered_case, (8, (11, 13), "ST", True))]
CASES += [(f"unnumbered, mode {m}, {k}, {g[0]} x {g[1]}", unnumbered_case, (m, g, k))
          for m, g, k in [(7, (11, 13), "S"), (9, (25, 20), "T"), (8, (25, 20), "M"), (1, (13, 11), "T")]]
CASES += [(f"mode {m}, {k}, {g[0]} x {g[1]}", own_mode_case, (m, g, k))
          for m, g, k in [(12, (25, 20), "S"), (12, (79, 80), "T"), (13, (11, 13), "S"), (13, (25, 20), "T"),
                          (12, (11, 13), "M"), (13, (11, 13), "M")]]


def run_case(case, index, tesro2, python, work):
    title, check, args = case
    started = time.monotonic()
    try:
        summary, faults = check((tesro2, python, work / f"case{index}"), *args)
    except Fault as fault:
        summary, faults = "", [str(fault)]
    return summary, faults, time.monotonic() - started


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(sys.argv[1]).resolve()
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
    python = pcbasic_python(pcbasic)
    failed = False
    with tempfile.TemporaryDirectory(prefix="tessaro_saved_") as tmp, \
            ThreadPoolExecutor(max(2, min(8, os.cpu_count() or 2))) as pool:
        runs = [pool.submit(run_case, c, i, tesro2, python, pathlib.Path(tmp)) for i, c in enumerate(CASES)]
        for (title, _, _), run in zip(CASES, runs):
            summary, faults, seconds = run.result()
            print(f"{title}: {'FAIL' if faults else 'ok'}{' (' + summary + ')' if summary else ''} [{seconds:.1f} s]",
                  flush=True)
            for fault in faults[:6]:
                print(f"  {fault}")
            failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
