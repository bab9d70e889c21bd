#!/usr/bin/env python3
"""Runs saved shape files in a real BASIC and checks what it draws.

For each screen mode the interpreter offers, the editor (headless) paints a
shape of many colours and saves it as ship, then paints a second one in
buffer 2 and saves it under the same name, adding its block to SHIP.BAS and
its data to ship0.VGA. The program file is given line numbers, as GW-BASIC
wants, and lines are added that, after the program's own PUTs, read both data
files record by record into arrays, PUT them beside the first two shapes, and
write the data files' header records and the colour of every pixel in and
round the four shapes to a text file. Every pixel must be exactly the painted
cell: cell (x, y) at (x, y) from the PUT's corner, the one-pixel margin and
the ring round it 0.

The interpreter is PC-BASIC (Debian's python3-pcbasic). Its screens are those
of GW-BASIC, up to 9, so the editor's modes 12 and 13 are not run here. Mode 1
is: its program file names screen 7, whose array layout its data have.

Usage: saved_shape_in_basic.py TESRO2
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SKIPPED = 77
GRID = 25  # the editor's grid at start
SIDE = GRID + 2  # the saved image: the grid and its margin
SHAPE_MARK = 17152  # the data file's first record, less the screen mode

# Editor mode -> (colours it paints with, the screen its program names and
# its data file records).
MODES = {1: (4, 7), 7: (16, 7), 8: (16, 8), 9: (16, 9)}

# The four shapes on the BASIC screen: where each is put, and which of the
# two painted shapes it is. The first two are the program's own PUTs, the
# others come from the data files.
PLACES = [((0, 0), 0), ((0, 100), 1), ((100, 0), 0), ((100, 100), 1)]
DATA_FILES = [("SHIP.VGA", (100, 0)), ("ship0.VGA", (100, 100))]


def design(colours, seed):
    """About a quarter of the cells painted, every colour but 0 among them,
    and the four corner cells always: column 25 is where the preview frame
    falls on the capture, row 25 the capture's last row but one."""
    rng = random.Random(seed)
    cells = {(x, y): rng.randrange(1, colours)
             for y in range(1, GRID + 1) for x in range(1, GRID + 1) if rng.random() < 0.25}
    for i, corner in enumerate([(1, 1), (GRID, 1), (1, GRID), (GRID, GRID)]):
        cells[corner] = 1 + (i + seed) % (colours - 1)
    for c in range(1, colours):
        cells[(c + 3, 13)] = c
    return cells


def paint_keys(cells, at):
    """Keys that paint the cells, the cursor at `at` in Move status: choose
    the colour, move to the cell, Draw (which paints it) and back to Move.
    Returns the keys and where the cursor ends."""
    keys = []
    for (x, y), colour in sorted(cells.items(), key=lambda c: (c[0][1], c[0][0])):
        keys += ["C"] + ["Right"] * colour + ["Enter"]
        dx, dy = x - at[0], y - at[1]
        keys += ["Right" if dx > 0 else "Left"] * abs(dx)
        keys += ["Down" if dy > 0 else "Up"] * abs(dy)
        keys += ["Enter", "Enter"]
        at = (x, y)
    return keys, at


def editor_keys(first, second):
    save = ["S", "Enter", '"ship"', "Enter"]
    # The same name again: "File SHIP.BAS already exists !" (a key), "Adding
    # data ?" (Ok), "File SHIP.VGA already exists !" (a key), "Renaming into
    # ship0.VGA" (a key).
    append = save + ["Space", "Enter", "Space", "Space"]
    keys, at = paint_keys(first, (1, 1))
    more, _ = paint_keys(second, at)
    return keys + save + ["2"] + more + append


def point_dump_regions():
    """Each shape's rectangle with a ring of one pixel round it, on the screen."""
    regions = []
    for (left, top), _ in PLACES:
        regions.append((max(left - 1, 0), max(top - 1, 0), left + SIDE, top + SIDE))
    return regions


def basic_program(saved_lines):
    """The saved program with line numbers (GW-BASIC wants them; empty lines
    are left out) and the lines that read the data files and write the
    pixels."""
    lines = [line for line in saved_lines if line.strip()]
    lines.append('open "PIXELS.TXT" for output as #1')
    for i, (name, (left, top)) in enumerate(DATA_FILES):
        lines += [
            f'open "{name}" for random as #2 len = 2:field #2, 2 as r$',
            'for i = 1 to 3:get #2, i:print #1, cvi(r$);:next:print #1,',
            f'n{i} = lof(2) \\ 2 - 4:dim shape{i}(n{i})',
            f'for i = 0 to n{i}:get #2, i + 4:shape{i}(i) = cvi(r$):next:close #2',
            f'put({left}, {top}), shape{i}',
        ]
    for x1, y1, x2, y2 in point_dump_regions():
        lines.append(f'for y = {y1} to {y2}:for x = {x1} to {x2}:print #1, point(x, y);:next:print #1,:next')
    lines.append('close #1:end')
    return "".join(f"{10 * (i + 1)} {line}\r\n" for i, line in enumerate(lines))


def expected_colour(x, y, shapes):
    for (left, top), which in PLACES:
        if left <= x < left + SIDE and top <= y < top + SIDE:
            return shapes[which].get((x - left, y - top), 0)
    return 0


def check_mode(mode, tesro2, pcbasic, work):
    """The faults found in one mode, as lines of text; none when it passes."""
    colours, screen = MODES[mode]
    shapes = [design(colours, mode), design(colours, mode + 100)]
    folder = work / f"mode{mode}"
    folder.mkdir()
    (folder / "keys.txt").write_text(" ".join(editor_keys(*shapes)) + "\n")
    run = subprocess.run([str(tesro2), "--headless", "--no-title", "--keys", "keys.txt", str(mode)],
                         cwd=folder, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return [f"tesro2 ended with status {run.returncode}: {run.stderr.strip()}"]
    missing = [n for n in ("SHIP.BAS", "SHIP.VGA", "ship0.VGA") if not (folder / n).is_file()]
    if missing:
        return [f"the editor wrote no {', '.join(missing)}"]

    saved = (folder / "SHIP.BAS").read_bytes().decode("ascii").split("\r\n")
    if saved[-1] != "" or saved[2] != f"defint a-z:screen  {screen}":
        return [f"SHIP.BAS does not name screen {screen} in its third line, or lacks a final CR LF: {saved[:3]}"]
    (folder / "RUN.BAS").write_bytes(basic_program(saved[:-1]).encode("ascii"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = str(folder)  # PC-BASIC keeps its settings and session there
    basic = subprocess.run([pcbasic, "RUN.BAS", "--interface=none", "--quit", "--output=SCREEN.TXT"],
                           cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    screen_text = (folder / "SCREEN.TXT").read_text(errors="replace").strip() if (folder / "SCREEN.TXT").exists() else ""
    if basic.returncode != 0 or screen_text or not (folder / "PIXELS.TXT").is_file():
        return [f"PC-BASIC did not run the program through (status {basic.returncode}): "
                f"{screen_text or basic.stderr.strip() or 'no PIXELS.TXT'}"]

    # PC-BASIC ends a file it wrote with an end-of-file character.
    out = (folder / "PIXELS.TXT").read_text().rstrip("\x1a").split("\n")
    faults = []
    for (name, _), line in zip(DATA_FILES, out):
        header = [int(v) for v in line.split()]
        if header != [SHAPE_MARK + screen, GRID, GRID]:
            faults.append(f"{name} begins {header}, not {[SHAPE_MARK + screen, GRID, GRID]}")
    values = iter(int(v) for v in " ".join(out[2:]).split())
    for x1, y1, x2, y2 in point_dump_regions():
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                got = next(values, None)
                want = expected_colour(x, y, shapes)
                if got != want:
                    faults.append(f"pixel ({x}, {y}): BASIC shows {got}, the editor painted {want}")
    if len(faults) > 8:
        faults[8:] = [f"... and {len(faults) - 8} more"]
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(sys.argv[1]).resolve()
    pcbasic = shutil.which("pcbasic")
    if pcbasic is None:
        if os.environ.get("CI"):
            print("FAIL: pcbasic is missing; ./test.sh installs python3-pcbasic", file=sys.stderr)
            return 1
        print("SKIPPED: pcbasic is not installed (Debian package python3-pcbasic; ./test.sh installs it)")
        return SKIPPED
    failed = False
    with tempfile.TemporaryDirectory(prefix="tessaro_basic_") as tmp, ThreadPoolExecutor(len(MODES)) as pool:
        # The interpreter takes a few seconds a mode; the modes run side by side.
        runs = {mode: pool.submit(check_mode, mode, tesro2, pcbasic, pathlib.Path(tmp)) for mode in MODES}
        for mode, run in runs.items():
            faults = run.result()
            print(f"mode {mode}: {'FAIL' if faults else 'ok'}")
            for fault in faults:
                print(f"  {fault}")
            failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
