#!/usr/bin/env python3
"""Runs transparent sprites and saved animations in a real BASIC.

For each screen mode the interpreter offers (1, 7, 8 and 9), on a grid of an
odd number of columns, the editor (headless) paints a shape of many colours
with cells of colour 0 among them, saves it with S as spr and, rolled, with T
added to SPR.BAS as a transparent sprite; then paints buffers 2 and 3 and
saves the three buffers with M as anim, the frames of an animation.

SPR.BAS is run with lines added after its screen statement that draw a
background of many colours and write the pixels of each block's place, and
at its end lines that write them again: under the plain block every pixel
must be the background XOR the shape, under the sprite block the sprite's
colour where its cell is painted and the background everywhere else (its
margin too).

ANIM.BAS is run as saved, with lines added round the PUTs of its play loop
that write the pixels under the frame before and after them for the first
steps: each frame must show its buffer over the background, pixel for
pixel. The program must run to its end with no error.

With --picture OUT.png, mode 7's animation is also written as a picture for
the README: strips of the screen at a few steps of the loop, one under the
other, as PC-BASIC drew them.

The interpreter is PC-BASIC (Debian's python3-pcbasic); its screens are those
of GW-BASIC, up to 9. Mode 1's program names screen 7, whose layout its
data have.

Usage: sprite_in_basic.py TESRO2 [--picture OUT.png]
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from saved_shape_in_basic import design, find_pcbasic, paint_keys, rolled, run_pcbasic  # noqa: E402

# Editor mode -> colours it paints with, its program's screen and size, and
# the grid painted (odd columns: the saved picture is an odd number wide).
MODES = {
    1: dict(colours=4, screen=7, size=(320, 200), grid=(25, 20)),
    7: dict(colours=16, screen=7, size=(320, 200), grid=(13, 11)),
    8: dict(colours=16, screen=8, size=(640, 200), grid=(31, 15)),
    9: dict(colours=16, screen=9, size=(640, 350), grid=(27, 40)),
}
ROLL = 5
STEPS_CHECKED = 7  # steps of the play loop whose frames are written
PICTURE_STEPS = (10, 30, 50)  # steps of mode 7's loop in the picture
# The 16 colours of these screens, for the picture.
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]


# Mode 7's frames, a figure that walks (hex digits are colours, "." is 0):
# the background shows through its eyes and between its arms and legs.
WALKER_TOP = ["....eeeee....", "...eeeeeee...", "...e.ee.ee...", "...eeeeeee...", "....eeeee....",
              ".....999.....", "...9999999...", "..9.99999.9.."]
WALKER_LEGS = [["....c...c....", "...c.....c...", "..cc.....cc.."],
               [".....c.c.....", ".....c.c.....", "....cc.cc...."],
               ["....c...c....", "....c....c...", "...cc....cc.."]]


def walker(legs):
    return {(x + 1, y + 1): int(c, 16) for y, row in enumerate(WALKER_TOP + legs)
            for x, c in enumerate(row) if c != "."}


def frames_of(m):
    """The three buffers' shapes: every one with holes of colour 0."""
    if m["grid"] == (13, 11) and m["colours"] == 16:
        return [walker(legs) for legs in WALKER_LEGS]
    first = design(m["colours"], m["grid"], 11)
    return [first, rolled(design(m["colours"], m["grid"], 12), m["grid"], 2), design(m["colours"], m["grid"], 13)]


def editor_keys(m, sprite, frames):
    cols, rows = m["grid"]
    keys = ["G", "Enter", f'"{cols}"', "Enter", f'"{rows}"', "Enter"]
    painted, at = paint_keys(sprite, (1, 1))
    keys += painted + ["S", "Enter", '"spr"', "Enter"]
    # Rolled, then added to SPR.BAS as a sprite: "File SPR.BAS already
    # exists !" (a key), "Adding data ?" (Ok), "File SPR.VGA already
    # exists !" and "Renaming into spr0.VGA" (a key each).
    keys += ["H", f'"{ROLL}"', "Enter", "T", "Enter", '"spr"', "Enter", "Space", "Enter", "Space", "Space"]
    # Buffer 1 holds the rolled sprite; the frames are painted afresh.
    keys += ["N", "Enter"]
    at = (1, 1)
    for buffer, frame in enumerate(frames, start=1):
        if buffer > 1:
            keys.append(str(buffer))
        painted, at = paint_keys(frame, at)
        keys += painted
    # ANIM.VGA, then "Renaming into anim0.VGA" and "... anim1.VGA".
    keys += ["M", "Enter", '"anim"', "Enter", "Space", "Space"]
    return keys


def background_lines(width, height):
    """A background of many colours that changes along both axes."""
    return [f"for i = 0 to {width - 1}:line(i, 0)-(i, {height - 1}), (i \\ 3) mod 16:next",
            f"for i = 0 to {height - 1} step 4:line(0, i)-({width - 1}, i), (i \\ 4 * 5 + 3) mod 16:next"]


def dump_line(x, y, w, h, tag):
    return (f'print #1, "{tag}";:for v = 0 to {h - 1}:for u = 0 to {w - 1}:'
            f'print #1, point({x} + u, {y} + v);:next:next:print #1,')


def numbered(lines):
    return "".join(f"{10 * (i + 1)} {line}\r\n" for i, line in enumerate(lines))


def run_basic(folder, name, lines, pcbasic, timeout=600):
    """Runs the lines; the text written to OUT.TXT, or an error."""
    (folder / name).write_bytes(numbered([line for line in lines if line.strip()]).encode("ascii"))
    status, said = run_pcbasic(pcbasic, folder, name, timeout)
    out = folder / "OUT.TXT"
    if status != 0 or said or not out.is_file():
        return None, f"PC-BASIC did not run {name} through (status {status}): {said or 'no OUT.TXT'}"
    text = out.read_text().rstrip("\x1a")
    out.unlink()
    return text, None


def records(text):
    """Each line of the output as its tag and its numbers."""
    result = []
    for line in text.split("\n"):
        if line.strip():
            tag, _, rest = line.partition(" ")
            result.append((tag.strip(), [int(v) for v in rest.split()]))
    return result


def expected_sprite(shape, cols, rows, under):
    """The pixels of a sprite block over `under`: the cells' colours where
    painted, the background elsewhere (the margin too)."""
    w = cols + 2
    return [shape.get((i % w, i // w), 0) or under[i] for i in range(len(under))]


def check_sprites(m, folder, pcbasic, sprite):
    cols, rows = m["grid"]
    w, h = cols + 2, rows + 2
    saved = (folder / "SPR.BAS").read_bytes().decode("ascii").split("\r\n")[:-1]
    places = [(0, 0), (0, 100)]
    wanted_puts = ["put(0, 0),image0", "put(0, 100),mask1,and", "put(0, 100),image1,or"]
    puts = [line for line in saved if line.startswith("put(")]
    if puts != wanted_puts:
        return [f"SPR.BAS puts {puts}, not {wanted_puts}"]
    dumps = [dump_line(x, y, w, h, f"B{k}") for k, (x, y) in enumerate(places)]
    lines = saved[:3] + ['open "OUT.TXT" for output as #1'] + background_lines(*m["size"]) + dumps + saved[3:]
    lines += [dump_line(x, y, w, h, f"A{k}") for k, (x, y) in enumerate(places)] + ["close #1:end"]
    text, fault = run_basic(folder, "SPRITES.BAS", lines, pcbasic)
    if fault:
        return [fault]
    got = dict(records(text))
    faults = []
    shapes = [sprite, rolled(sprite, m["grid"], ROLL)]
    before0, before1 = got.get("B0", []), got.get("B1", [])
    if len(set(before1)) < 4:
        faults.append(f"the background under the sprite has too few colours: {sorted(set(before1))}")
    plain = [shapes[0].get((i % w, i // w), 0) ^ b for i, b in enumerate(before0)]
    masked = expected_sprite(shapes[1], cols, rows, before1)
    for what, want, have in [("the plain block", plain, got.get("A0")), ("the sprite block", masked, got.get("A1"))]:
        if have != want:
            bad = [i for i in range(min(len(want), len(have or []))) if want[i] != have[i]]
            faults.append(f"{what}: {len(bad) if have else 'no'} pixels wrong"
                          + (f", first ({bad[0] % w}, {bad[0] // w}): {have[bad[0]]} not {want[bad[0]]}" if bad else ""))
    return faults


def check_animation(m, folder, pcbasic, frames, picture):
    cols, rows = m["grid"]
    w, h = cols + 2, rows + 2
    width, height = m["size"]
    saved = (folder / "ANIM.BAS").read_bytes().decode("ascii").split("\r\n")[:-1]
    frame_lines = [i for i, line in enumerate(saved) if line.startswith("if f = ")]
    if len(frame_lines) != len(frames) or saved[-1] != "next":
        return [f"ANIM.BAS has {len(frame_lines)} frame lines for {len(frames)} buffers, or ends in {saved[-1]!r}"]
    step = f"x \\ 4 < {STEPS_CHECKED}"
    before = f"if {step} then " + dump_line("x", "y", w, h, 'B";f;"').replace('print #1, "B";f;"";', 'print #1, "B";f;', 1)
    after = f"if {step} then " + dump_line("x", "y", w, h, 'A";f;"').replace('print #1, "A";f;"";', 'print #1, "A";f;', 1)
    strips = []
    if picture:
        top, bottom = max(0, h_top(height, h) - 8), min(height - 1, h_top(height, h) + h + 7)
        cond = " or ".join(f"x = {4 * s}" for s in PICTURE_STEPS)
        strips = [f"if {cond} then for v = {top} to {bottom}:print #1, \"S\";:for u = 0 to {width - 1}:"
                  f"print #1, point(u, v);:next:print #1,:next"]
    lines = ['open "OUT.TXT" for output as #1'] + saved[:frame_lines[0]] + [before] + \
        saved[frame_lines[0]:frame_lines[-1] + 1] + [after] + strips + saved[frame_lines[-1] + 1:] + ["close #1:end"]
    text, fault = run_basic(folder, "PLAY.BAS", lines, pcbasic)
    if fault:
        return [fault], None
    faults = []
    got = records(text)
    pairs = [(b, a) for b, a in zip([r for r in got if r[0] == "B"], [r for r in got if r[0] == "A"])]
    if len(pairs) != STEPS_CHECKED:
        faults.append(f"{len(pairs)} frames written, not {STEPS_CHECKED}")
    for n, ((_, b), (_, a)) in enumerate(pairs):
        f, under, shown = b[0], b[1:], a[1:]
        want = expected_sprite(frames[f], cols, rows, under)
        if a[0] != f or shown != want:
            bad = [i for i in range(min(len(want), len(shown))) if want[i] != shown[i]]
            faults.append(f"step {n} (frame {f}): {len(bad)} pixels wrong" +
                          (f", first ({bad[0] % w}, {bad[0] // w}): {shown[bad[0]]} not {want[bad[0]]}" if bad else ""))
    seen = {v for (_, b), _ in pairs for v in b[1:]}
    if len(seen) < 4:
        faults.append(f"the background under the frames has too few colours: {sorted(seen)}")
    if [r[1][0] for r in got if r[0] == "B"] != [k % len(frames) for k in range(len(pairs))]:
        faults.append("the frames do not follow each other in buffer order")
    rows_of_picture = [r[1] for r in got if r[0] == "S"]
    return faults, rows_of_picture


def h_top(height, h):
    return (height - h) // 2


def write_png(path, rows):
    """An indexed PNG of the rows of colour numbers, each pixel shown as
    2 x 2 so that the small sprite can be seen."""
    width, raw = 2 * len(rows[0]), b""
    for row in rows:
        raw += (b"\x00" + bytes(c for c in row for _ in range(2))) * 2
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, 2 * len(rows), 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE)) + chunk(b"IDAT", zlib.compress(raw, 9))
    pathlib.Path(path).write_bytes(png + chunk(b"IEND", b""))


def check_mode(mode, tesro2, pcbasic, work, picture):
    m = MODES[mode]
    sprite, frames = design(m["colours"], m["grid"], 10), frames_of(m)
    folder = work / f"mode{mode}"
    folder.mkdir()
    (folder / "keys.txt").write_text(" ".join(editor_keys(m, sprite, frames)) + "\n")
    run = subprocess.run([str(tesro2), "--headless", "--no-title", "--keys", "keys.txt", str(mode)],
                         cwd=folder, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return [f"tesro2 ended with status {run.returncode}: {run.stderr.strip()}"], None
    names = ["SPR.BAS", "SPR.VGA", "spr0.VGA", "ANIM.BAS", "ANIM.VGA", "anim0.VGA", "anim1.VGA"]
    missing = [n for n in names if not (folder / n).is_file()]
    if missing:
        return [f"the editor wrote no {', '.join(missing)}"], None
    if (folder / "SPR.VGA").read_bytes()[6:] == (folder / "spr0.VGA").read_bytes()[6:]:
        return ["the sprite's data file holds the shape before the roll"], None
    faults = check_sprites(m, folder, pcbasic, sprite)
    more, strips = check_animation(m, folder, pcbasic, frames, picture)
    return faults + more, strips


def main():
    args = sys.argv[1:]
    picture = None
    if len(args) == 3 and args[1] == "--picture":
        picture = pathlib.Path(args[2]).resolve()
        args = args[:1]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(args[0]).resolve()
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
    failed = False
    with tempfile.TemporaryDirectory(prefix="tessaro_sprite_") as tmp, ThreadPoolExecutor(len(MODES)) as pool:
        runs = {mode: pool.submit(check_mode, mode, tesro2, pcbasic, pathlib.Path(tmp), picture and mode == 7)
                for mode in MODES}
        for mode, run in runs.items():
            faults, strips = run.result()
            print(f"mode {mode}: {'FAIL' if faults else 'ok'}")
            for fault in faults[:8]:
                print(f"  {fault}")
            failed = failed or bool(faults)
            if picture and mode == 7 and strips:
                gap = [[8] * len(strips[0])]
                per = len(strips) // len(PICTURE_STEPS)
                rows = []
                for k in range(len(PICTURE_STEPS)):
                    rows += (gap if k else []) + strips[k * per:(k + 1) * per]
                write_png(picture, rows)
                print(f"wrote {picture}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
