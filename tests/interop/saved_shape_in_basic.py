#!/usr/bin/env python3
"""Runs saved shape files in a real BASIC and checks what it draws.

For each screen mode the interpreter offers, the editor (headless) paints a
shape of many colours and saves it as ship, then rolls it three columns to
the right and saves it under the same name again and again, adding a block to
SHIP.BAS each time (its data going to ship0.VGA, ship1.VGA, ...), until the
program's screen has no place left for a block; one more save is refused as
full. The program file is given line numbers, as GW-BASIC wants, and lines
are added that, after the program's own PUTs, write the colour of every pixel
in and round each block to a text file, then clear the screen, read each data
file record by record into an array, PUT it where its block stood and write
the pixels again, with the data files' header records. Every pixel must be
exactly the painted cell: cell (x, y) at (x, y) from the block's corner, the
one-pixel margin and the ring round it 0.

Blocks stand in 100-pixel slots down the screen and then across, so a file
fills two rows of slots on a 200-line screen and three on 350 lines; mode 9
saves a tall shape, which no longer fits a fourth slot down.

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
SHAPE_MARK = 17152  # the data file's first record, less the screen mode
SLOT = 100  # the pitch of the block places
LARGEST = 82  # the largest shape with its margin
ROLL = 3  # columns each further block is rolled to the right

# Editor mode -> colours it paints with, the screen its program names and
# its data file records, that screen's size, and the grid painted.
MODES = {
    1: dict(colours=4, screen=7, size=(320, 200), grid=(25, 25)),
    7: dict(colours=16, screen=7, size=(320, 200), grid=(25, 25)),
    8: dict(colours=16, screen=8, size=(640, 200), grid=(25, 25)),
    9: dict(colours=16, screen=9, size=(640, 350), grid=(10, 50)),
}


def block_places(width, height):
    """Where each block of a full program file is put."""
    down = (height - LARGEST) // SLOT + 1
    across = (width - LARGEST) // SLOT + 1
    return [(k // down * SLOT, k % down * SLOT) for k in range(down * across)]


def design(colours, grid, seed):
    """About a quarter of the cells painted, every colour but 0 among them,
    and the four corner cells always."""
    cols, rows = grid
    rng = random.Random(seed)
    cells = {(x, y): rng.randrange(1, colours)
             for y in range(1, rows + 1) for x in range(1, cols + 1) if rng.random() < 0.25}
    for i, corner in enumerate([(1, 1), (cols, 1), (1, rows), (cols, rows)]):
        cells[corner] = 1 + (i + seed) % (colours - 1)
    for c in range(1, colours):
        cells[((c - 1) % cols + 1, 5 + (c - 1) // cols)] = c
    return cells


def rolled(cells, grid, steps):
    cols, _ = grid
    return {((x - 1 + steps) % cols + 1, y): c for (x, y), c in cells.items()}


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


def editor_keys(cells, grid, blocks):
    cols, rows = grid
    keys = []
    if grid != (25, 25):
        keys += ["G", "Enter", f'"{cols}"', "Enter", f'"{rows}"', "Enter"]
    painted, _ = paint_keys(cells, (1, 1))
    keys += painted
    save = ["S", "Enter", '"ship"', "Enter"]
    keys += save
    # The same name again: "File SHIP.BAS already exists !" (a key), "Adding
    # data ?" (Ok), "File SHIP.VGA already exists !" (a key), "Renaming into
    # ship0.VGA" (a key).
    for _ in range(1, blocks):
        keys += ["H", f'"{ROLL}"', "Enter"] + save + ["Space", "Enter", "Space", "Space"]
    # Once more: "File SHIP.BAS is full !" (a key), and the name asked again
    # is given up.
    keys += save + ["Space", "Enter", "Space", "Esc"]
    return keys


def data_file_names(blocks):
    return ["SHIP.VGA"] + [f"ship{k}.VGA" for k in range(blocks - 1)]


def dump_regions(places, grid):
    """Each block's rectangle with a ring of one pixel round it."""
    cols, rows = grid
    return [(max(left - 1, 0), max(top - 1, 0), left + cols + 2, top + rows + 2) for left, top in places]


def basic_program(saved_lines, places, grid):
    """The saved program with line numbers (GW-BASIC wants them; empty lines
    are left out) and the lines that write the pixels, then read the data
    files and write them again."""
    lines = [line for line in saved_lines if line.strip()]
    regions = dump_regions(places, grid)
    dump = [f'for y = {y1} to {y2}:for x = {x1} to {x2}:print #1, point(x, y);:next:print #1,:next'
            for x1, y1, x2, y2 in regions]
    lines.append('open "PIXELS.TXT" for output as #1')
    lines += dump
    lines.append("cls")
    for i, (name, (left, top)) in enumerate(zip(data_file_names(len(places)), places)):
        lines += [
            f'open "{name}" for random as #2 len = 2:field #2, 2 as r$',
            'for i = 1 to 3:get #2, i:print #1, cvi(r$);:next:print #1,',
        ]
        if i == 0:
            lines.append("n = lof(2) \\ 2 - 4:dim shape(n)")
        lines += ["for i = 0 to n:get #2, i + 4:shape(i) = cvi(r$):next:close #2", f"put({left}, {top}), shape"]
    lines += dump
    lines.append("close #1:end")
    return "".join(f"{10 * (i + 1)} {line}\r\n" for i, line in enumerate(lines))


def check_pixels(values, places, grid, shapes, what):
    faults = []
    for (x1, y1, x2, y2), (left, top), shape in zip(dump_regions(places, grid), places, shapes):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                got = next(values, None)
                want = shape.get((x - left, y - top), 0)
                if got != want:
                    faults.append(f"{what}, pixel ({x}, {y}): BASIC shows {got}, the editor painted {want}")
    return faults


def find_pcbasic():
    """PC-BASIC's command and None; or None and the exit status when it is
    missing: a failure under CI, a skip elsewhere."""
    pcbasic = shutil.which("pcbasic")
    if pcbasic is not None:
        return pcbasic, None
    if os.environ.get("CI"):
        print("FAIL: pcbasic is missing; ./test.sh installs python3-pcbasic", file=sys.stderr)
        return None, 1
    print("SKIPPED: pcbasic is not installed (Debian package python3-pcbasic; ./test.sh installs it)")
    return None, SKIPPED


def run_pcbasic(pcbasic, folder, program, timeout):
    """Runs the program file in folder without a window; its exit status and
    what it said on its screen (an error message), or on standard error."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = str(folder)  # PC-BASIC keeps its settings and session there
    screen = folder / f"{program}.SCREEN.TXT"
    basic = subprocess.run([pcbasic, program, "--interface=none", "--quit", f"--output={screen.name}"],
                           cwd=folder, env=env, capture_output=True, text=True, timeout=timeout)
    said = screen.read_text(errors="replace").strip() if screen.exists() else ""
    return basic.returncode, said or (basic.stderr.strip() if basic.returncode != 0 else "")


def check_mode(mode, tesro2, pcbasic, work):
    """The faults found in one mode, as lines of text; none when it passes."""
    m = MODES[mode]
    grid, screen = m["grid"], m["screen"]
    places = block_places(*m["size"])
    first = design(m["colours"], grid, mode)
    shapes = [rolled(first, grid, ROLL * k) for k in range(len(places))]
    folder = work / f"mode{mode}"
    folder.mkdir()
    (folder / "keys.txt").write_text(" ".join(editor_keys(first, grid, len(places))) + "\n")
    run = subprocess.run([str(tesro2), "--headless", "--no-title", "--keys", "keys.txt", str(mode)],
                         cwd=folder, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return [f"tesro2 ended with status {run.returncode}: {run.stderr.strip()}"]
    names = ["SHIP.BAS"] + data_file_names(len(places))
    missing = [n for n in names if not (folder / n).is_file()]
    if missing:
        return [f"the editor wrote no {', '.join(missing)}"]
    if (folder / f"ship{len(places) - 1}.VGA").exists():
        return ["the save past the last place wrote a data file"]

    saved = (folder / "SHIP.BAS").read_bytes().decode("ascii").split("\r\n")
    if saved[-1] != "" or saved[2] != f"defint a-z:screen  {screen}":
        return [f"SHIP.BAS does not name screen {screen} in its third line, or lacks a final CR LF: {saved[:3]}"]
    puts = [line for line in saved if line.startswith("put(")]
    want_puts = [f"put({x}, {y}),image{k}" for k, (x, y) in enumerate(places)]
    if puts != want_puts:
        return [f"SHIP.BAS puts its blocks at {puts}, not {want_puts}"]
    (folder / "RUN.BAS").write_bytes(basic_program(saved[:-1], places, grid).encode("ascii"))
    status, said = run_pcbasic(pcbasic, folder, "RUN.BAS", 300)
    if status != 0 or said or not (folder / "PIXELS.TXT").is_file():
        return [f"PC-BASIC did not run the program through (status {status}): {said or 'no PIXELS.TXT'}"]

    # PC-BASIC ends a file it wrote with an end-of-file character.
    out = (folder / "PIXELS.TXT").read_text().rstrip("\x1a").split("\n")
    rows_per_dump = sum(y2 - y1 + 1 for _, y1, _, y2 in dump_regions(places, grid))
    program_rows = out[:rows_per_dump]
    headers = out[rows_per_dump:rows_per_dump + len(places)]
    data_rows = out[rows_per_dump + len(places):]
    faults = check_pixels(iter(int(v) for v in " ".join(program_rows).split()), places, grid, shapes, "program")
    want_header = [SHAPE_MARK + screen, *grid]
    for name, line in zip(data_file_names(len(places)), headers):
        header = [int(v) for v in line.split()]
        if header != want_header:
            faults.append(f"{name} begins {header}, not {want_header}")
    faults += check_pixels(iter(int(v) for v in " ".join(data_rows).split()), places, grid, shapes, "data files")
    if len(faults) > 8:
        faults[8:] = [f"... and {len(faults) - 8} more"]
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(sys.argv[1]).resolve()
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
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
