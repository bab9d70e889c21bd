"""Runs a BASIC program file in the editor's own runner, headless:
`tesro2 --headless --run PROG.BAS --keys SCRIPT --screenshot OUT.png`.

The key script holds the keys, in order, and after them steps of the virtual
clock, each with one poll that finds no key (`wait:0.05 idle:1`), so that a
pause loop that reads TIMER gets to its end as the clock moves on; a program
still running when the script is used up is stopped as a closed window stops
it ("Break in N").
"""

import pathlib
import struct
import subprocess
import zlib

CLOCK_STEPS = 2000
CLOCK_STEP = "wait:0.05 idle:1"


class RunnerFailed(Exception):
    """tesro2 did not run the program: no answer to compare."""


def read_png(path):
    """The rows of an 8-bit indexed PNG as bytes of colour numbers."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise RunnerFailed(f"{path} is not a PNG file")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if (depth, colour_type) != (8, 3):
                raise RunnerFailed(f"{path} is not an 8-bit indexed PNG")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, rows, prior = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, corner = prior[x], prior[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        prior = line
    return rows


def runner_script(keys):
    return " ".join(list(keys) + [CLOCK_STEP] * CLOCK_STEPS) + "\n"


def run_in_runner(tesro2, program, keys=(), mode=None, timeout=120):
    """Runs the program file (a path) in the runner; a dict of printed (the
    text before the end line), end (the end line), screen (rows of bytes)."""
    program = pathlib.Path(program).resolve()
    folder = program.parent
    stem = program.stem
    script, shot = folder / f"{stem}.runner_keys.txt", folder / f"{stem}.runner.png"
    script.write_text(runner_script(keys))
    shot.unlink(missing_ok=True)
    args = [str(tesro2), "--headless", "--run", str(program), "--keys", str(script), "--screenshot", str(shot)]
    args += [str(mode)] if mode is not None else []
    try:
        run = subprocess.run(args, cwd=folder, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise RunnerFailed(f"tesro2 --run did not end {program.name} within {timeout} s")
    if run.returncode != 0:
        raise RunnerFailed(f"tesro2 --run ended with status {run.returncode}: "
                           f"{run.stderr.decode(errors='replace').strip()[-600:]}")
    out = run.stdout.decode("latin-1")
    if not out.endswith("\n"):
        raise RunnerFailed(f"tesro2 --run wrote no end line: {out[-200:]!r}")
    # The end line follows the last line end; all before it, that line end
    # too, is the printed text (a text of only "\n" among them).
    printed, line_end, end = out[:-1].rpartition("\n")
    return dict(printed=printed + line_end, end=end,
                screen=read_png(shot) if shot.exists() else None)
