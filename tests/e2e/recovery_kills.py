#!/usr/bin/env python3
"""Kills the editor with SIGKILL at random moments of a long key script that
paints cell after cell and saves in between, a hundred times over the six
modes, and holds what each kill left to the rules of the recovery copy:

- the copy decodes whole (never damaged, never cut short), and holds
  exactly the cells of some number of completed paint steps, in their order,
  and nothing else (never a mixture of two states);
- the next start offers it and puts it back (checked on every tenth kill by
  restoring it, quitting, and reading the copy that quit keeps);
- every shape file in the folder is exactly the file an uncut run writes
  under that name: a kill never leaves a shape file half written.

Usage: recovery_kills.py TESRO2 [KILLS]
"""

import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

MARK = b"TSRCOPY\x1a"
HEADER = struct.Struct("<HHHHBBq")
CELLS = 81 * 81
MODES = ["1", "7", "8", "9", "12", "13"]


def decode(path):
    data = open(path, "rb").read()
    body, stored = data[:-4], data[-4:]
    assert data.startswith(MARK), f"{path}: not a recovery copy"
    assert len(data) == len(MARK) + HEADER.size + 4 * CELLS * 2 + 4, f"{path}: {len(data)} bytes"
    assert zlib.crc32(body) == struct.unpack("<I", stored)[0], f"{path}: damaged"
    fmt, mode, cols, rows, flags, spare, written = HEADER.unpack_from(data, len(MARK))
    grids = struct.unpack_from(f"<{4 * CELLS}h", data, len(MARK) + HEADER.size)
    return mode, cols, rows, [grids[g * CELLS:(g + 1) * CELLS] for g in range(4)]


def paint_order(cols, rows, steps):
    """The cells a snake over the grid paints, from (1, 1), and its keys."""
    order, keys = [(1, 1)], []
    x, y, dx = 1, 1, 1
    while len(order) < steps:
        if 1 <= x + dx <= cols:
            x += dx
            keys.append("Right" if dx > 0 else "Left")
        else:
            y = y % rows + 1
            dx = -dx
            keys.append("Down")
        order.append((x, y))
    return order, keys


def script(keys, saves_every):
    # Each step follows a wait past the copy's interval, so that every
    # completed step is written as it is made.
    out = ["Enter"]
    for i, key in enumerate(keys, 1):
        out += [key, "wait:3"]
        if i % saves_every == 0:
            out += ["S", "Enter", f'"k{i // saves_every}"', "Enter"]
    return " ".join(out) + "\n"


def run(tesro2, mode, shapes, state, keys_file, kill_after=None):
    args = [tesro2, "--headless", "--no-title", "--dir", shapes, "--recovery-dir", state, "--keys", keys_file, mode]
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if kill_after is None:
        _, err = p.communicate(timeout=120)
        assert p.returncode == 0, err.decode()
        return
    time.sleep(kill_after)
    p.send_signal(signal.SIGKILL)
    p.wait(timeout=30)


def check_copy(state, order):
    copies = [n for n in os.listdir(state) if n.endswith(".copy")]
    if not copies:
        return None  # killed before the first step, or just after a save
    assert len(copies) == 1, copies
    mode, cols, rows, grids = decode(os.path.join(state, copies[0]))
    # Buffers 1, 2 and 3, then the clipboard; cells column by column.
    painted = {(i // 81, i % 81) for i, c in enumerate(grids[0]) if c}
    assert all(grids[0][x * 81 + y] == 15 for x, y in painted)
    assert not any(any(g) for g in grids[1:]), "other buffers or the clipboard changed"
    m = len(painted)
    assert painted == set(order[:m]), f"not the cells of {m} completed steps"
    return m, copies[0]


def main():
    tesro2 = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    rng = random.Random(20261226)
    work = tempfile.mkdtemp(prefix="tessaro-kills-")
    try:
        order, keys = paint_order(25, 25, 400)
        keys_file = os.path.join(work, "paint.keys")
        with open(keys_file, "w") as f:
            f.write(script(keys[:399], 60))
        references, durations = {}, {}
        for mode in MODES:
            ref = os.path.join(work, f"ref{mode}")
            os.makedirs(ref)
            start = time.monotonic()
            run(tesro2, mode, ref, os.path.join(work, f"refstate{mode}"), keys_file)
            durations[mode] = time.monotonic() - start
            references[mode] = {n: open(os.path.join(ref, n), "rb").read() for n in os.listdir(ref)}
        offered, steps = 0, []
        for k in range(kills):
            mode = MODES[k % len(MODES)]
            shapes, state = os.path.join(work, f"s{k}"), os.path.join(work, f"st{k}")
            os.makedirs(shapes)
            run(tesro2, mode, shapes, state, keys_file, kill_after=rng.uniform(0, durations[mode]))
            found = check_copy(state, order) if os.path.isdir(state) else None
            if found:
                steps.append(found[0])
            for name in os.listdir(shapes):
                if name.upper().endswith((".BAS", ".VGA")):
                    assert open(os.path.join(shapes, name), "rb").read() == references[mode][name], \
                        f"kill {k}: {name} differs from the uncut run's"
            if found and k % 10 == 0:
                # The next start offers the copy; Ok puts it back and the quit
                # keeps it again, the same cells under the new editor's name.
                quit_keys = os.path.join(work, "restore.keys")
                with open(quit_keys, "w") as f:
                    f.write("Enter Esc Enter\n")
                run(tesro2, mode, shapes, state, quit_keys)
                again = check_copy(state, order)
                assert again and again[0] == found[0] and again[1] != found[1], (found, again)
                offered += 1
        assert len(steps) >= kills // 2, f"only {len(steps)} kills left a copy: the kills came too early or late"
        print(f"{kills} kills over modes {' '.join(MODES)}: {len(steps)} left a copy, each whole and the cells of "
              f"a completed step ({min(steps)} to {max(steps)} cells); {offered} put back at the next start; "
              "no shape file half written")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
