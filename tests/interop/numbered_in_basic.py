#!/usr/bin/env python3
"""Runs the numbered NAME.BAS files of --gw-basic as they stand in PC-BASIC.

The editor (headless, --gw-basic) paints shapes and saves them; PC-BASIC
runs each program file as the editor wrote it, with no line numbered, added
or changed, and the test reads PC-BASIC's screen afterwards. The cases come
in groups:

  runs    S, T and M saves in modes 1, 7, 8 and 9 at the grid sizes 11 x 13,
          25 x 20, 79 x 80 and 80 x 80 (x 50 on the 320-pixel-wide screens),
          single blocks and files filled, one editor run a block, until the
          editor refuses one. Each program runs with no error; every block
          shows its cells pixel for pixel in its slot and the rest of the
          screen is 0; an animation shows each frame over the play loop's
          background at every step and ends on the background alone.
  merge   a pupil's program in lines 60000 on takes a saved file in with
          CHAIN MERGE, or is merged into it, and moves the sprite over a
          background of its own.
  memory  files filled until the editor refuses, in PC-BASIC's memory: the
          file taken runs without "Out of memory", and the file with the
          refused block added (built here) does run out of it.
  append  a block added to a file PC-BASIC numbered and saved as text draws
          beside the first; a tokenised file, a file of another colour layout
          and a closed one are refused and left byte for byte as they were.
  pace    the play loop steps about 20 times a second at 10:00, at 14:00 and
          across midnight.

With --picture OUT.png, the screen PC-BASIC shows at the end of the memory
case of mode 9, S and T blocks of 49 x 50 until the editor refused one, is
also written as a picture for the README, its pixels 2 x 2.

PC-BASIC is Debian's python3-pcbasic; its Python API runs in the Python its
command names, so each run is a child process of that Python running this
file with --session. The animations of the runs group read a clock that
moves one tick at each reading, so that their pauses cost no time; the pace
group reads the real one.

Usage: numbered_in_basic.py TESRO2 [--only GROUP[,GROUP...]] [--picture OUT.png]
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import itertools
import json
import os
import pathlib
import random
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # no cache beside the sources, from this Python or PC-BASIC's
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from saved_shape_in_basic import block_places, design, find_pcbasic, paint_keys  # noqa: E402
from sprite_in_basic import background_lines, write_png  # noqa: E402

MODES = {
    1: dict(colours=4, screen=7, size=(320, 200)),
    7: dict(colours=16, screen=7, size=(320, 200)),
    8: dict(colours=16, screen=8, size=(640, 200)),
    9: dict(colours=16, screen=9, size=(640, 350)),
}
EMPTY_FREE = 60300  # FRE(0) of an empty program, which the editor's budget counts on
OUT_OF_MEMORY = "Out of memory"
STEP = 4  # pixels a play loop step
PACE = (16, 24)  # steps a second the play loop may take
PICTURE = ("memory", "mode 9, ST, 49 x 50, filled")  # the case whose screen --picture writes


class Fault(Exception):
    """What keeps a case from going on."""


# --- PC-BASIC, in its own Python ----------------------------------------------

def session_worker():
    """Runs the request on standard input in a PC-BASIC session and writes
    what came of it: the text it said, ERR, the screen, and, when asked, the
    place and pixels of every PUT that shows a sprite (OR or XOR, read right
    after it) and the time of every GET."""
    import io
    import pcbasic
    from pcbasic.basic.base import tokens as tk
    from pcbasic.basic.clock import Clock
    from pcbasic.basic.display.graphics import Graphics

    request = json.load(sys.stdin)
    reply = {"puts": [], "steps": []}
    clocks = []
    if request["fast_clock"]:
        readings = itertools.count()
        Clock.get_time_ms = lambda self: 36_000_000 + 50 * next(readings)
    if request["steps"]:
        get = Graphics.get_

        def timed_get(self, args):
            reply["steps"].append([time.monotonic(), clocks[0].get_time_ms()])
            return get(self, args)
        Graphics.get_ = timed_get
    if request["puts"]:
        put = Graphics.put_

        def seen_put(self, args):
            args = list(args)
            put(self, iter(args))
            if args[3] in (None, tk.OR, tk.XOR):
                x, y = self._last_point
                name = self._memory.complete_name(args[2])
                sprite = self._mode.sprite_builder.unpack(self._memory.arrays.view_full_buffer(name))
                rect = self.graph_view[y:y + sprite.height, x:x + sprite.width].to_bytes()
                reply["puts"].append([x, y, args[2].decode().upper(), sprite.width, rect.hex()])
        Graphics.put_ = seen_put
    said = io.StringIO()
    with pcbasic.Session(output_streams=said, input_streams=None, video="vga",
                         devices={"Z": request["folder"]}) as session:
        session.start()
        clocks.append(session._impl.clock)
        reply["free"] = session.evaluate("FRE(0)")
        for command in request["commands"]:
            session.execute(command)
        reply["err"] = session.evaluate("ERR")
        pixels = session._impl.display.vpage.pixels
        reply["width"] = pixels.width
        reply["screen"] = pixels[:, :].to_bytes().hex()
    reply["said"] = said.getvalue().replace("\xa0", "").strip()
    json.dump(reply, sys.stdout)


def pcbasic_python(pcbasic):
    """The Python PC-BASIC's command runs in, which can import it."""
    first = pathlib.Path(pcbasic).read_text(errors="replace").split("\n", 1)[0]
    return first[2:].strip().split()[0] if first.startswith("#!") else sys.executable


def basic(python, folder, commands, puts=False, steps=False, fast_clock=True, timeout=300):
    """Runs the BASIC commands in a fresh session in folder."""
    request = dict(folder=str(folder), commands=commands, puts=puts, steps=steps, fast_clock=fast_clock)
    try:
        run = subprocess.run([python, __file__, "--session"], input=json.dumps(request), capture_output=True,
                             text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Fault(f"PC-BASIC did not end {'; '.join(commands)} within {timeout} s")
    if run.returncode != 0:
        raise Fault(f"the PC-BASIC session failed: {run.stderr.strip()[-600:]}")
    reply = json.loads(run.stdout)
    if reply["free"] != EMPTY_FREE:
        raise Fault(f"PC-BASIC starts with FRE(0) = {reply['free']}, not {EMPTY_FREE}")
    width = reply["width"]
    data = bytes.fromhex(reply["screen"])
    reply["screen"] = [data[i:i + width] for i in range(0, len(data), width)]
    return reply


def ran_through(reply, what):
    if reply["said"] or reply["err"]:
        raise Fault(f"PC-BASIC stopped in {what}: {reply['said'] or 'ERR ' + str(reply['err'])}")


# --- the editor ------------------------------------------------------------

def run_editor(tesro2, folder, mode, keys, gw=True):
    (folder / "keys.txt").write_text(" ".join(keys) + "\n")
    args = [str(tesro2), "--headless", "--no-title"] + (["--gw-basic"] if gw else []) + \
        ["--keys", "keys.txt", str(mode)]
    # The executable is rebuilt now and then: while it is missing, wait.
    for _ in range(90):
        if tesro2.exists():
            try:
                run = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=120)
                break
            except OSError:
                pass
        time.sleep(2)
    else:
        raise Fault(f"{tesro2} stayed missing")
    if run.returncode != 0:
        raise Fault(f"tesro2 ended with status {run.returncode}: {run.stderr.strip()}")


def painted(grid, buffers):
    """Keys that set the grid and paint each shape into its buffer."""
    cols, rows = grid
    keys, at = ["G", "Enter", f'"{cols}"', "Enter", f'"{rows}"', "Enter"], (1, 1)
    for buffer, cells in enumerate(buffers, start=1):
        if buffer > 1:
            keys.append(str(buffer))
        more, at = paint_keys(cells, at)
        keys += more
    return keys


def saved(kind, name, exists=False, data_exists=False, frames=1):
    """Keys of a save: S, T or M, Ok, the name; "File NAME.BAS already
    exists !" and Ok to "Adding data ?"; "File NAME.VGA already exists !"
    and "Renaming into ..."; and each further frame's data file announced.
    A refusal takes the first key after Ok, and the name asked again is
    given up when the keys run out (a blank is no letter of a name)."""
    keys = [kind, "Enter", f'"{name}"', "Enter"] + (["Space", "Enter"] if exists else [])
    return keys + ["Space", "Space"] * data_exists + ["Space"] * (frames - 1)


def shape_files(folder):
    return {p.name: p.read_bytes() for p in folder.iterdir() if p.suffix.upper() in (".BAS", ".VGA")}


def shape(mode, grid, seed, keep=1.0):
    """A shape of the mode's colours; keep thins it, as data of fewer digits."""
    rng = random.Random(-seed)
    return {c: v for c, v in design(MODES[mode]["colours"], grid, seed).items() if rng.random() < keep}


def lines_of(data):
    """The numbers and the statements of a numbered program file's lines."""
    text = data.decode("ascii")
    if not text.endswith("\r\n"):
        raise Fault(f"the program file does not end in CR LF: {text[-20:]!r}")
    numbers, bodies = [], []
    for line in text[:-2].split("\r\n"):
        match = re.fullmatch(r"(\d+) (\S.*)", line)
        if not match:
            raise Fault(f"a line without a number, or empty: {line!r}")
        numbers.append(int(match[1]))
        bodies.append(match[2])
    return numbers, bodies


def numbered_in_tens(data, what):
    numbers, bodies = lines_of(data)
    if numbers != list(range(10, 10 * len(numbers) + 1, 10)):
        raise Fault(f"{what} is not numbered 10, 20, ...: {numbers[:3]} ... {numbers[-3:]}")
    return bodies


# --- what the screen must show ----------------------------------------------------

def blank(width, height, colour=0):
    return [bytearray([colour]) * width for _ in range(height)]


def play_background(width, height):
    """The play loop's bands and bars."""
    band = height // 10
    screen = [bytearray([y // band + 1 if y < 10 * band else 0]) * width for y in range(height)]
    for row in screen:
        for i in range(width // 16):
            row[16 * i:16 * i + 4] = bytes([15 - i % 5]) * 4
    return screen


def pupil_background(width, height):
    """What background_lines draws; BASIC's \\ comes after *, so its rows
    are coloured (y \\ 20 + 3) mod 16."""
    return [bytearray(((y // 20 + 3) if y % 4 == 0 else x // 3) % 16 for x in range(width)) for y in range(height)]


def overlay(screen, cells, left, top, xor=False):
    for (x, y), colour in cells.items():
        screen[top + y][left + x] = screen[top + y][left + x] ^ colour if xor else colour
    return screen


def region(screen, left, top, width, height):
    return [bytearray(row[left:left + width]) for row in screen[top:top + height]]


def compare(got, want, what):
    if len(got) != len(want) or any(len(g) != len(w) for g, w in zip(got, want)):
        return [f"{what}: PC-BASIC shows {len(got[0]) if got else 0} x {len(got)} pixels, "
                f"not {len(want[0])} x {len(want)}"]
    bad = [(x, y) for y, (g, w) in enumerate(zip(got, want)) if g != w for x in range(len(w)) if g[x] != w[x]]
    if not bad:
        return []
    x, y = bad[0]
    return [f"{what}: {len(bad)} pixels wrong, first ({x}, {y}): PC-BASIC shows {got[y][x]}, not {want[y][x]}"]


def blocks_screen(mode, blocks):
    """A file's blocks in their slots on a black screen (T as S: nothing
    lies under them)."""
    width, height = MODES[mode]["size"]
    screen = blank(width, height)
    for (_, cells), (left, top) in zip(blocks, block_places(width, height)):
        overlay(screen, cells, left, top)
    return screen


def check_animation(reply, mode, grid, frames):
    """Each frame as its block puts it on the black screen, then at each
    step of the loop over the background, and the background alone at the
    end."""
    width, height = MODES[mode]["size"]
    w, h = grid[0] + 2, grid[1] + 2
    back = play_background(width, height)
    want = [(left, top, k, blank(w, h)) for k, (left, top) in enumerate(block_places(width, height)[:len(frames)])]
    want += [(x, (height - h) // 2, s % len(frames), region(back, x, (height - h) // 2, w, h))
             for s, x in enumerate(range(0, width - w + 1, STEP))]
    puts = reply["puts"]
    faults = [] if len(puts) == len(want) else [f"{len(puts)} frames shown, not {len(want)}"]
    for n, ((x, y, name, pw, data), (left, top, k, under)) in enumerate(zip(puts, want)):
        at = "slot" if n < len(frames) else f"step {n - len(frames)}"
        if (x, y, name.rstrip("%")) != (left, top, f"IMAGE{k}") or pw != w:
            faults.append(f"{at}: {name} shown at ({x}, {y}), not IMAGE{k} at ({left}, {top})")
        else:
            rect = bytes.fromhex(data)
            faults += compare([rect[i:i + w] for i in range(0, len(rect), w)], overlay(under, frames[k], 0, 0),
                              f"frame {k} at {at} ({x}, {y})")
        if len(faults) > 4:
            break
    return faults + compare(reply["screen"], back, "the screen after the loop")


# --- the block the editor refused, written from the documented format ---------------------

def number(n):
    """A number as BASIC's STR$ writes it."""
    return f" {n}" if n >= 0 else str(n)


def data_lines(values):
    lines, line = [], "data "
    for v in values:
        line += f"{v},"
        if len(line) > 65:
            lines.append(line[:-1])
            line = "data "
    return lines + ([line[:-1]] if line != "data " else [])


def mask_of(elements):
    """All ones where the picture has colour 0, its unused bits and the
    elements after the picture 0 (16 colours in four planes)."""
    width, height = elements[0], elements[1]
    raw = b"".join(v.to_bytes(2, "little", signed=True) for v in elements)
    mask = bytearray(len(raw))
    mask[:4] = raw[:4]
    row_bytes = (width + 7) // 8
    for row in range(height):
        at = 4 + row * 4 * row_bytes
        for b in range(row_bytes):
            used = 0xFF << (8 - min(8, width - 8 * b)) & 0xFF
            clear = ~(raw[at + b] | raw[at + row_bytes + b] | raw[at + 2 * row_bytes + b] |
                      raw[at + 3 * row_bytes + b]) & used
            for p in range(4):
                mask[at + p * row_bytes + b] = clear
    return [int.from_bytes(mask[i:i + 2], "little", signed=True) for i in range(0, len(mask), 2)]


def block_lines(kind, k, place, elements, grid):
    """The lines of block k, as the numbered form writes them (no empty
    ones): S, or T (and each frame of M) with its mask."""
    n, (x, y) = number(len(elements) - 1), place
    size = f"Rem Image size : {number(grid[0])} x {number(grid[1])}"
    if kind == "S":
        return [f"dim image{k}({n})", f"for i = 0 to {n}:read image{k}(i):next", f"put({x},{number(y)}),image{k}",
                size] + data_lines(elements)
    return [f"dim image{k}({n})", f"dim mask{k}({n})", f"for i = 0 to {n}:read image{k}(i):next",
            f"for i = 0 to {n}:read mask{k}(i):next", f"put({x},{number(y)}),mask{k},and",
            f"put({x},{number(y)}),image{k},or", size] + data_lines(elements) + \
        [f"Rem mask{k} : all ones where image{k} has colour 0"] + data_lines(mask_of(elements))


def data_elements(path):
    records = path.read_bytes()
    return [int.from_bytes(records[i:i + 2], "little", signed=True) for i in range(6, len(records), 2)]


def checked_block(folder, probe, kind, grid):
    """The elements of the probe's data file, once the block written here
    from them as block 0 is the one the editor wrote into the probe's own
    file: so the block the test adds is the one the editor would have."""
    elements = data_elements(folder / f"{probe}.VGA")
    lines = block_lines(kind, 0, (0, 0), elements, grid)
    editor = numbered_in_tens((folder / f"{probe}.BAS").read_bytes(), f"{probe}.BAS")[2:]
    if lines != editor:
        bad = next(i for i in range(len(lines)) if i >= len(editor) or lines[i] != editor[i])
        raise Fault(f"the test's block differs from {probe}.BAS's at line {bad}: {lines[bad]!r}")
    return elements


def out_of_memory(python, folder, name, bodies):
    """Runs the file built of these lines: PC-BASIC must run out of memory."""
    (folder / name).write_bytes("".join(f"{10 * (i + 1)} {b}\r\n" for i, b in enumerate(bodies)).encode("ascii"))
    reply = basic(python, folder, [f'RUN "{name}"'])
    if OUT_OF_MEMORY not in reply["said"]:
        raise Fault(f"{name}, with the block refused, runs in PC-BASIC ({reply['said'] or 'no error'}): "
                    "the editor refused a block that fits")


# --- the cases ---------------------------------------------------------------------------

def fill(tesro2, folder, mode, grid, kinds, seed):
    """Saves blocks into SHIP.BAS, one editor run each, until one is
    refused; the blocks taken and the refused one."""
    width, height = MODES[mode]["size"]
    slots = len(block_places(width, height))
    taken = []
    for k in range(slots + 1):
        block = (kinds[k % len(kinds)], shape(mode, grid, seed + k))
        before = shape_files(folder)
        run_editor(tesro2, folder, mode, painted(grid, [block[1]]) +
                   saved(block[0], "ship", exists=k > 0, data_exists=k > 0))
        after = shape_files(folder)
        if after == before:
            return taken, block
        changed = sorted(n for n in after if before.get(n) != after[n])
        want = sorted(["SHIP.BAS", "SHIP.VGA" if k == 0 else f"ship{k - 1}.VGA"])
        if changed != want:
            raise Fault(f"save {k} wrote {changed}, not {want}")
        taken.append(block)
    raise Fault(f"the editor took {slots + 1} blocks on a screen of {slots} slots")


def refused_does_not_fit(ctx, mode, grid, blocks, refused):
    """SHIP.BAS with the refused block added must run out of memory. The
    test writes that file itself, the only file of blocks it writes: the
    file the editor took, and after it the refused block's lines, written
    from the README's format and the data file the editor wrote for the
    same shape saved alone under another name (PROBE.VGA)."""
    folder, tesro2, python = ctx
    run_editor(tesro2, folder, mode, painted(grid, [refused[1]]) + saved(refused[0], "probe"))
    elements = checked_block(folder, "PROBE", refused[0], grid)
    bodies = lines_of((folder / "SHIP.BAS").read_bytes())[1]
    place = block_places(*MODES[mode]["size"])[len(blocks)]
    out_of_memory(python, folder, "REFUSED.BAS", bodies + block_lines(refused[0], len(blocks), place, elements, grid))


def run_blocks(python, folder, mode, blocks):
    reply = basic(python, folder, ['RUN "SHIP.BAS"'])
    ran_through(reply, "SHIP.BAS")
    return compare(reply["screen"], blocks_screen(mode, blocks), "the screen")


def runs_case(ctx, mode, grid, kinds, filled):
    folder, tesro2, python = ctx
    if filled:
        blocks, refused = fill(tesro2, folder, mode, grid, kinds, seed=mode * 100)
        if len(blocks) < len(block_places(*MODES[mode]["size"])):
            refused_does_not_fit(ctx, mode, grid, blocks, refused)
    else:
        blocks = [(kinds, shape(mode, grid, mode))]
        run_editor(tesro2, folder, mode, painted(grid, [blocks[0][1]]) + saved(kinds, "ship"))
    bodies = numbered_in_tens((folder / "SHIP.BAS").read_bytes(), "SHIP.BAS")
    if bodies[1] != f"defint a-z:screen {number(MODES[mode]['screen'])}":
        raise Fault(f"SHIP.BAS sets {bodies[1]!r}")
    return f"{len(blocks)} block{'s' * (len(blocks) > 1)}", run_blocks(python, folder, mode, blocks)


def animation(tesro2, folder, mode, grid, count, name="anim", keep=0.25):
    frames = [shape(mode, grid, mode * 10 + k, keep) for k in range(count)]
    run_editor(tesro2, folder, mode, painted(grid, frames) + saved("M", name, frames=count))
    return frames


def animation_case(ctx, mode, grid, count):
    folder, tesro2, python = ctx
    frames = animation(tesro2, folder, mode, grid, count)
    numbered_in_tens((folder / "ANIM.BAS").read_bytes(), "ANIM.BAS")
    reply = basic(python, folder, ['RUN "ANIM.BAS"'], puts=True)
    ran_through(reply, "ANIM.BAS")
    return f"{count} frames", check_animation(reply, mode, grid, frames)


def memory_fill_case(ctx, mode, grid, kinds, shown=None):
    folder, tesro2, python = ctx
    blocks, refused = fill(tesro2, folder, mode, grid, kinds, seed=mode * 1000 + grid[0])
    width, height = MODES[mode]["size"]
    places = block_places(width, height)
    faults = []
    reply = basic(python, folder, ['RUN "SHIP.BAS"'])
    if shown is not None:
        shown.append(reply["screen"])
    if reply["said"] or reply["err"]:
        faults.append(f"PC-BASIC stopped in SHIP.BAS of {len(blocks)} blocks: {reply['said'] or reply['err']}")
    else:
        faults += compare(reply["screen"], blocks_screen(mode, blocks), "the screen")
    if len(blocks) == len(places):
        return f"{len(blocks)} blocks", faults + [
            f"no save was refused for PC-BASIC's memory: all {len(blocks)} slots were filled "
            "(the memory budget of --gw-basic has not landed, or counts too little)"]
    refused_does_not_fit(ctx, mode, grid, blocks, refused)
    return f"{len(blocks)} blocks taken, block {len(blocks)} refused", faults


def memory_animation_case(ctx, mode, grid):
    """Three frames refused as too big, two taken; the three-frame file,
    built from the two-frame one's lines and a data file of the third,
    runs out of memory."""
    folder, tesro2, python = ctx
    frames = animation(tesro2, folder, mode, grid, 3)
    faults = []
    if (folder / "ANIM.BAS").exists() or any(folder.glob("*.VGA")):
        faults.append(f"the editor saved three {grid[0]} x {grid[1]} frames, too big for PC-BASIC's memory "
                      "(the memory budget of --gw-basic has not landed)")
        for p in [folder / "ANIM.BAS", *folder.glob("*.VGA")]:
            p.rename(folder / f"taken_{p.name}")
    animation(tesro2, folder, mode, grid, 2, name="pair")
    bodies = numbered_in_tens((folder / "PAIR.BAS").read_bytes(), "PAIR.BAS")
    reply = basic(python, folder, ['RUN "PAIR.BAS"'], puts=True)
    ran_through(reply, "PAIR.BAS")
    faults += check_animation(reply, mode, grid, frames[:2])
    run_editor(tesro2, folder, mode, painted(grid, [frames[2]]) + saved("T", "probe"))
    elements = checked_block(folder, "PROBE", "T", grid)
    loop = bodies.index(next(b for b in bodies if b.startswith("Rem Play loop")))
    third = [b.replace("f = 1", "f = 2").replace("mask1", "mask2").replace("image1", "image2")
             for b in bodies[loop:] if b.startswith("if f = 1 ")]
    tail = [b.replace("mod 2", "mod 3") for b in bodies[loop:]]
    at = next(i for i, b in enumerate(tail) if b.startswith("if f = 1 ")) + 1
    place = block_places(*MODES[mode]["size"])[2]
    out_of_memory(python, folder, "THREE.BAS",
                  bodies[:loop] + block_lines("T", 2, place, elements, grid) + tail[:at] + third + tail[at:])
    return f"three frames {'taken' if faults else 'refused'}, two taken", faults


def merge_case(ctx, how):
    """The pupil's lines 60000 on draw a background and move the sprite
    across it, leaving it at the last x."""
    folder, tesro2, python = ctx
    mode, kind, grid, y = (9, "T", (25, 20), 40) if how == "chain" else (8, "S", (11, 13), 60)
    width, height = MODES[mode]["size"]
    cells = shape(mode, grid, 7)
    run_editor(tesro2, folder, mode, painted(grid, [cells]) + saved(kind, "ship"))
    w, h, last = grid[0] + 2, grid[1] + 2, 300
    if kind == "T":
        move = [f"dim back({number((w * h) // 4 + 150)})", f"for x = 0 to {last} step 5",
                f"get(x, {y})-(x + {w - 1}, {y + h - 1}), back",
                f"put(x, {y}), mask0, and:put(x, {y}), image0, or",
                f"if x < {last} then put(x, {y}), back, pset", "next"]
    else:
        move = [f"for x = 0 to {last} step 5", f"put(x, {y}), image0",
                f"if x < {last} then put(x, {y}), image0", "next"]
    pupil = ["cls"] + background_lines(width, height) + move + ["end"]
    if how == "chain":
        pupil = ["if merged% then 60030", "merged% = -1", 'chain merge "SHIP.BAS", 10, all'] + pupil
        commands = ['RUN "PUPIL.BAS"']
    else:
        commands = ['LOAD "SHIP.BAS"', 'MERGE "PUPIL.BAS"', "RUN"]
    (folder / "PUPIL.BAS").write_bytes("".join(f"{60000 + 10 * i} {b}\r\n" for i, b in enumerate(pupil)).encode())
    reply = basic(python, folder, commands)
    ran_through(reply, "the pupil's program")
    want = overlay(pupil_background(width, height), cells, last, y, xor=kind == "S")
    return f"mode {mode}, {kind} block", compare(reply["screen"], want, "the screen")


def numbered_by_pcbasic(tesro2, python, folder, mode, cells, grid):
    """The default form's file, numbered by the test, renumbered by PC-BASIC
    and saved by it as text (F.BAS) and tokenised (TOK.BAS)."""
    run_editor(tesro2, folder, mode, painted(grid, [cells]) + saved("S", "pupil"), gw=False)
    lines = [b for b in (folder / "PUPIL.BAS").read_bytes().decode("ascii").split("\r\n") if b.strip()]
    (folder / "COPY.BAS").write_bytes("".join(f"{i + 1} {b}\r\n" for i, b in enumerate(lines)).encode("ascii"))
    ran_through(basic(python, folder, ['LOAD "COPY.BAS"', "RENUM 100, , 7", 'SAVE "F.BAS",A', 'SAVE "TOK.BAS"']),
                "the renumbering")


def append_case(ctx):
    folder, tesro2, python = ctx
    mode, grid = 7, (25, 20)
    first, second = shape(mode, grid, 1), shape(mode, grid, 2)
    numbered_by_pcbasic(tesro2, python, folder, mode, first, grid)
    old = (folder / "F.BAS").read_bytes()
    if not old.endswith(b"\x1a"):
        raise Fault("PC-BASIC's F.BAS does not end in Ctrl+Z")
    old_numbers = lines_of(old[:-1])[0]
    # The file's own form, whichever the editor was asked for.
    run_editor(tesro2, folder, mode, painted(grid, [second]) + saved("T", "f", exists=True), gw=False)
    new = (folder / "F.BAS").read_bytes()
    if not new.startswith(old[:-1]):
        raise Fault("the block added did not leave F.BAS's own lines as they were")
    numbers = lines_of(new.rstrip(b"\x1a"))[0]
    start = (max(old_numbers) // 10 + 1) * 10
    added = numbers[len(old_numbers):]
    if not added or added != list(range(start, start + 10 * len(added), 10)):
        raise Fault(f"the block added is numbered {added[:3]}, not from {start} in tens")
    reply = basic(python, folder, ['RUN "F.BAS"'])
    ran_through(reply, "F.BAS")
    want = blocks_screen(mode, [("S", first), ("T", second)])
    return f"lines {added[0]} to {added[-1]}", compare(reply["screen"], want, "the screen")


def refusal_case(ctx, what):
    """A block the file cannot take: refused, the file as it was."""
    folder, tesro2, python = ctx
    grid = (11, 13)
    if what == "tokenised":
        numbered_by_pcbasic(tesro2, python, folder, 7, shape(7, grid, 1), grid)
        name, mode = "tok", 7
        if not (folder / "TOK.BAS").read_bytes().startswith(b"\xff"):
            raise Fault("PC-BASIC's SAVE did not tokenise TOK.BAS")
    elif what == "mode 13 into screen 7":
        run_editor(tesro2, folder, 7, painted(grid, [shape(7, grid, 1)]) + saved("S", "seven"))
        name, mode = "seven", 13
    else:
        animation(tesro2, folder, 7, grid, 2, name="closed")
        name, mode = "closed", 7
    before = shape_files(folder)
    run_editor(tesro2, folder, mode, painted(grid, [shape(7, grid, 3)]) +
               saved("S", name, exists=True, data_exists=(folder / f"{name.upper()}.VGA").exists()))
    after = shape_files(folder)
    if after != before:
        raise Fault(f"the editor changed {sorted(n for n in after if before.get(n) != after[n])}")
    return f"{name.upper()}.BAS refused, unchanged", []


def pace_case(ctx, time_of_day):
    folder, tesro2, python = ctx
    mode, grid = 7, (11, 13)
    animation(tesro2, folder, mode, grid, 3)
    reply = basic(python, folder, [f'TIME$ = "{time_of_day}"', 'RUN "ANIM.BAS"'], steps=True, fast_clock=False,
                  timeout=120)
    ran_through(reply, "ANIM.BAS")
    steps = reply["steps"]
    count = len(range(0, MODES[mode]["size"][0] - grid[0] - 2 + 1, STEP))
    if len(steps) != count:
        return "", [f"the loop took {len(steps)} steps, not {count}"]
    wall = (count - 1) / (steps[-1][0] - steps[0][0])
    timer = (count - 1) / ((steps[-1][1] - steps[0][1]) % 86_400_000 / 1000)
    faults = [f"{p:.1f} steps a second on the {what}, not {PACE[0]} to {PACE[1]}"
              for p, what in [(wall, "wall clock"), (timer, "TIMER")] if not PACE[0] <= p <= PACE[1]]
    crossed = any(b[1] < a[1] for a, b in zip(steps, steps[1:]))
    if time_of_day.startswith("23:59") and not crossed:
        faults.append("the loop did not run across midnight")
    return f"{wall:.1f} steps a second (TIMER: {timer:.1f}){', across midnight' if crossed else ''}", faults


CASES = [("runs", f"mode {m}, {k}, {g[0]} x {g[1]}, {'filled' if f else 'one block'}", runs_case, (m, g, k, f))
         for m, g, k, f in [(1, (11, 13), "ST", True), (7, (25, 20), "T", True), (8, (11, 13), "TS", True),
                            (9, (25, 20), "S", True), (7, (79, 50), "S", False), (1, (80, 50), "T", False),
                            (8, (79, 80), "T", False), (8, (80, 80), "S", False), (9, (80, 80), "T", False)]]
CASES += [("runs", f"mode {m}, M, {g[0]} x {g[1]}", animation_case, (m, g, 3))
          for m, g in [(7, (11, 13)), (8, (25, 20)), (1, (79, 50))]]
CASES += [("merge", f"pupil's program, {how}", merge_case, (how,)) for how in ("chain", "merge")]
CASES += [("memory", f"mode {m}, {k}, {g[0]} x {g[1]}, filled", memory_fill_case, (m, g, k))
          for m, g, k in [(8, (80, 80), "ST"), (9, (80, 80), "TS"), (8, (49, 50), "TS"), (9, (49, 50), "ST"),
                          (7, (50, 50), "T")]]
CASES += [("memory", "mode 9, M, 80 x 80", memory_animation_case, (9, (80, 80)))]
CASES += [("append", "to a file PC-BASIC numbered", append_case, ())]
CASES += [("append", f"to a {w} file" if w != "mode 13 into screen 7" else w, refusal_case, (w,))
          for w in ("tokenised", "mode 13 into screen 7", "closed")]
CASES += [("pace", f"at {t}", pace_case, (t,)) for t in ("10:00:00", "14:00:00", "23:59:58")]
GROUPS = ["runs", "merge", "memory", "append", "pace"]


def run_case(case, index, tesro2, python, work, shown=None):
    """The case's summary, faults and seconds; shown, when given, gets the
    screen of the picture's case."""
    group, title, check, args = case
    folder = work / f"case{index}"
    folder.mkdir()
    started = time.monotonic()
    try:
        summary, faults = check((folder, tesro2, python), *args, *([] if shown is None else [shown]))
    except Fault as fault:
        summary, faults = "", [str(fault)]
    except Exception as error:  # a fault of the test itself, shown as the case's
        summary, faults = "", [f"the test failed: {error!r}"]
    return summary, faults, time.monotonic() - started


def main():
    args = sys.argv[1:]
    if args == ["--session"]:
        session_worker()
        return 0
    options = dict(zip(args[1::2], args[2::2]))
    if len(args) % 2 != 1 or len(options) != len(args) // 2 or not set(options) <= {"--only", "--picture"}:
        print(__doc__, file=sys.stderr)
        return 2
    groups = options["--only"].split(",") if "--only" in options else GROUPS
    picture = pathlib.Path(options["--picture"]).resolve() if "--picture" in options else None
    if not set(groups) <= set(GROUPS):
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(args[0]).resolve()
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
    python = pcbasic_python(pcbasic)
    cases = [c for c in CASES if c[0] in groups or picture and c[:2] == PICTURE]
    failed, shown, picture_faults = False, [], None
    with tempfile.TemporaryDirectory(prefix="tessaro_numbered_") as tmp:
        work = pathlib.Path(tmp)
        # The pace is measured on its own, after the rest, so that the other
        # runs do not take the processor from it.
        batches = [[c for c in cases if c[0] != "pace"], [c for c in cases if c[0] == "pace"]]
        for batch in batches:
            with ThreadPoolExecutor(max(2, min(len(batch), os.cpu_count() or 2))) as pool:
                runs = [pool.submit(run_case, c, CASES.index(c), tesro2, python, work,
                                    shown if picture and c[:2] == PICTURE else None) for c in batch]
                for (group, title, _, _), run in zip(batch, runs):
                    summary, faults, seconds = run.result()
                    if picture and (group, title) == PICTURE:
                        picture_faults = faults
                    print(f"{group} {title}: {'FAIL' if faults else 'ok'}"
                          f"{' (' + summary + ')' if summary else ''} [{seconds:.1f} s]", flush=True)
                    for fault in faults[:6]:
                        print(f"  {fault}")
                    failed = failed or bool(faults)
    if picture:
        # A screen that failed its check is not one to show.
        if picture_faults or not shown:
            print(f"no picture written: {PICTURE[0]} {PICTURE[1]} did not pass")
            failed = True
        else:
            write_png(picture, shown[0])
            print(f"wrote {picture}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
