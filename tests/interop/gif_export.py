#!/usr/bin/env python3
"""Holds --export's animated GIFs and sprite sheets to an independent reader.

In every screen mode, shapes of three sizes and of every colour the mode
holds are made with --import from indexed pictures in the mode's palette (as
a headless screenshot gives it), one pixel a cell. --export writes them as a
GIF and as a sprite sheet, and Pillow, not the editor, reads both back: the
GIF has a frame for each shape in the order given, each the shape's cells at
--scale pixels a cell at the top left of a canvas of the largest, colour 0
around it, every frame shown for the delay of the rate asked (6 frames a
second unless --fps says), looping, its colour table the mode's palette;
the sheet is the shapes side by side, each exactly the shape's own --export.
Then the refusals, each in one line with its exit status and nothing
written: a missing or damaged data file, shapes of two modes, an OUT that is
a directory, and --fps out of range or without a GIF.

Usage: gif_export.py TESRO2
Exit status 0 passed, 1 failed, 77 skipped (Pillow missing outside CI).
"""

import os
import pathlib
import random
import subprocess
import sys
import tempfile

SKIPPED = 77
try:
    from PIL import Image, ImageSequence
except ImportError:
    # Debian's python3-pil is the system Python's; another python3 first
    # on the path does not see it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("Pillow (python3-pil) is not installed: skipped", file=sys.stderr)
    sys.exit(SKIPPED)

# Mode -> the colour numbers a shape of it holds, and its tallest grid.
MODES = {
    1: dict(colours=[0, 1, 2, 3, 15], rows=50),
    7: dict(colours=list(range(16)), rows=50),
    8: dict(colours=list(range(16)), rows=80),
    9: dict(colours=list(range(16)), rows=80),
    12: dict(colours=list(range(16)), rows=80),
    13: dict(colours=list(range(256)), rows=50),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)
    return condition


class Editor:
    def __init__(self, binary, folder):
        self.binary = binary
        self.folder = folder
        (folder / "shapes").mkdir()

    def run(self, *args):
        return subprocess.run([self.binary, *map(str, args), "--dir", str(self.folder / "shapes")],
                              cwd=self.folder, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              timeout=120)

    def palette(self, mode):
        """The mode's colours, as a headless screenshot holds them."""
        keys = self.folder / "none.keys"
        keys.write_text("")
        shot = self.folder / f"palette{mode}.png"
        r = self.run("--headless", "--no-title", "--keys", keys, "--screenshot", shot, mode)
        assert r.returncode == 0, r.stderr
        flat = Image.open(shot).getpalette()
        return [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]


def make_shape(editor, name, mode, size, palette, seed):
    """NAME.VGA of the given size from a picture of random cells that holds
    each of the mode's colours in turn along its first row; returns the
    cells as rows of colour numbers."""
    cols, rows = size
    rng = random.Random(seed)
    colours = MODES[mode]["colours"]
    cells = [[rng.choice(colours) for _ in range(cols)] for _ in range(rows)]
    for i, c in enumerate(colours):
        cells[(i // cols) % rows][i % cols] = c
    picture = Image.new("P", (cols, rows))
    flat = [v for rgb in palette for v in rgb]
    picture.putpalette(flat + [0] * (768 - len(flat)))
    picture.putdata([c for row in cells for c in row])
    path = editor.folder / f"{name}.png"
    picture.save(path)
    r = editor.run("--import", path, name, mode)
    assert r.returncode == 0, r.stderr
    return cells


def expected_canvas(cells, scale, width, height):
    """The colour numbers of a frame: the cells at scale, at the top left."""
    canvas = [[0] * width for _ in range(height)]
    for y, row in enumerate(cells):
        for x, c in enumerate(row):
            for dy in range(scale):
                for dx in range(scale):
                    canvas[y * scale + dy][x * scale + dx] = c
    return canvas


def rgb_rows(image):
    rgb = image.convert("RGB")
    data = list(rgb.getdata())
    return [data[y * rgb.width:(y + 1) * rgb.width] for y in range(rgb.height)]


def check_mode(editor, mode):
    palette = editor.palette(mode)
    sizes = [(12, 10), (25, 17), (10, MODES[mode]["rows"])]
    names = [f"m{mode}s{i}" for i in range(len(sizes))]
    shapes = [make_shape(editor, n, mode, s, palette, seed=mode * 10 + i) for i, (n, s) in enumerate(zip(names, sizes))]
    order = [2, 0, 1, 0]  # any order, a shape twice
    for scale, fps, delay in [(1, None, 17), (3, 30, 3), (2, 1, 100), (1, 8, 13)]:
        what = f"mode {mode}, scale {scale}, fps {fps}"
        out = editor.folder / "out.gif"
        args = ["--export", *[names[i] for i in order], out, "--scale", scale]
        if fps is not None:
            args += ["--fps", fps]
        r = editor.run(*args)
        if not check(r.returncode == 0 and r.stderr == "", f"{what}: status {r.returncode}, {r.stderr!r}"):
            continue
        gif = Image.open(out)
        width = max(len(shapes[i][0]) for i in order) * scale
        height = max(len(shapes[i]) for i in order) * scale
        check(gif.size == (width, height), f"{what}: canvas {gif.size}, {(width, height)} expected")
        check(gif.n_frames == len(order), f"{what}: {gif.n_frames} frames")
        check(gif.info.get("loop") == 0, f"{what}: the GIF does not loop for ever")
        flat = gif.getpalette()
        table = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        entries = 256 if mode == 13 else 4 if mode == 1 else 16
        check(table[:entries] == palette[:entries], f"{what}: the colour table is not the mode's palette")
        for k, frame in enumerate(ImageSequence.Iterator(gif)):
            check(frame.info.get("duration") == delay * 10, f"{what}: frame {k} lasts {frame.info.get('duration')} ms")
            want = expected_canvas(shapes[order[k]], scale, width, height)
            want_rgb = [[palette[c] for c in row] for row in want]
            check(rgb_rows(frame) == want_rgb, f"{what}: frame {k} is not shape {names[order[k]]}")

    # The sheet: each shape's own --export, side by side, tops in line.
    scale = 2
    sheet_path = editor.folder / "sheet.png"
    r = editor.run("--export", *[names[i] for i in order], sheet_path, "--scale", scale)
    if check(r.returncode == 0 and r.stderr == "", f"mode {mode} sheet: status {r.returncode}, {r.stderr!r}"):
        sheet = Image.open(sheet_path)
        check(sheet.mode == "P", f"mode {mode} sheet: not indexed")
        singles = []
        for i in order:
            single = editor.folder / f"single{i}.png"
            assert editor.run("--export", names[i], single, "--scale", scale).returncode == 0
            singles.append(Image.open(single))
        width = sum(s.width for s in singles)
        height = max(s.height for s in singles)
        check(sheet.size == (width, height), f"mode {mode} sheet: {sheet.size}, {(width, height)} expected")
        want = Image.new("P", (width, height), 0)
        want.putpalette(singles[0].getpalette())
        x = 0
        for s in singles:
            want.paste(s, (x, 0))
            x += s.width
        check(list(sheet.getdata()) == list(want.getdata()), f"mode {mode} sheet: not the shapes side by side")
        check(sheet.getpalette() == singles[0].getpalette(), f"mode {mode} sheet: not the mode's palette")
    return names[0]


def check_refusals(editor, first12, first13):
    shapes = editor.folder / "shapes"
    (shapes / "BAD.VGA").write_bytes(b"not a shape at all")
    (editor.folder / "dir.gif").mkdir()
    for out in ("out.gif", "out.png"):
        (editor.folder / out).unlink(missing_ok=True)
    cases = [
        ("a missing name", [first12, "nosuch", "out.gif"], 2, "NOSUCH.VGA is missing or empty"),
        ("a damaged data file", [first12, "bad", "out.gif"], 2, "Invalid data file ! BAD.VGA"),
        ("a damaged data file to a sheet", ["bad", first12, "out.png"], 2, "Invalid data file ! BAD.VGA"),
        ("shapes of two modes", [first12, first13, "out.gif"], 2,
         f"{first13.upper()}.VGA is a shape of mode 13 and {first12.upper()}.VGA of mode 12"),
        ("two modes to a sheet", [first12, first13, "out.png"], 2, "of one mode"),
        ("a name that is no name", [first12, "a.b", "out.gif"], 2, "is not 1 to 8 letters and digits"),
        ("an OUT that is a directory", [first12, first12, "dir.gif"], 1, "cannot write 'dir.gif'"),
        ("--fps 0", [first12, "out.gif", "--fps", "0"], 2, "--fps needs a whole number from 1 to 30"),
        ("--fps 31", [first12, "out.gif", "--fps", "31"], 2, "--fps needs a whole number from 1 to 30"),
        ("--fps to a PNG", [first12, "out.png", "--fps", "6"], 2, "--fps goes with --export to OUT.gif"),
    ]
    for what, args, status, says in cases:
        r = editor.run("--export", *args)
        check(r.returncode == status, f"{what}: status {r.returncode}, {status} expected")
        check(says in r.stderr and r.stderr.count("\n") == 1, f"{what}: says {r.stderr!r}, not {says!r}")
        for out in ("out.gif", "out.png"):
            check(not (editor.folder / out).exists(), f"{what}: {out} was written")
    check(not any((editor.folder / "dir.gif").iterdir()), "the directory OUT was changed")


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        editor = Editor(binary, pathlib.Path(tmp))
        firsts = {mode: check_mode(editor, mode) for mode in MODES}
        check_refusals(editor, firsts[12], firsts[13])
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("GIF and sprite sheet export: every mode as Pillow reads it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
