#!/usr/bin/env python3
"""Runs a BASIC program file as it stands in PC-BASIC and reports its end.

PC-BASIC (Debian's python3-pcbasic) is driven through its Python API, in
the Python its command names: the caller's side starts that Python on this
file with --session and a request on standard input; the child runs the
file with RUN "NAME" and writes back what came of it:

  printed  the text the program PRINTed, as PC-BASIC echoes it (CR LF made
           "\\n"), up to the message of its end
  end      "Ok", or the message as PC-BASIC words it ("Out of DATA in 230",
           "Break in 70" after STOP)
  screen   the colour number of every pixel of the visible page, read from
           PC-BASIC's own video memory at the moment the program ended (before
           the message was written), with its width and height; None on the
           text screen
  chars    the characters of the text screen at that moment, a string a row
           (code page 437 bytes as Latin-1 code points)

The printed text is given back in code page 437 bytes as Latin-1 code
points, as the runner writes it: PC-BASIC's stream echoes a byte as the
Unicode of its picture (CHR$(1) as "\u263a"), which is mapped back.

The text is drawn in the editor's own font: PC-BASIC's font option only
names the fonts packed in its own data folder (it takes no file), but its
session takes the glyph tables themselves, so the editor's glyphs
(project_font) are written as PC-BASIC font files (.hex, of the 8, 14 and
16 rows the screens use) to a temporary folder, read back by PC-BASIC's own
font reader and given to the session. A cell where graphics touched a
letter is then the same in both, pixel for pixel.

Keys: the names of the headless editor's key scripts (Up, Right, Enter, "text",
single characters) become the codes INKEY$ gives for them (Up is CHR$(0) +
"H"); all of them are in the keyboard buffer from the start, so a program
that waits for each key sees them in order. The clock: TIMER starts at
10:00:00, as the headless editor's virtual clock does, and each reading of
it moves on by one tick of 1/20 s, so that a pause loop ends after a few
readings; a program whose final screen does not hang on how many readings a
pause took is therefore run the same on every machine. A program that runs
more than `budget` statements is cut short ("budget" as its end), so that a
run never hangs.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

START_MS = 36_000_000  # 10:00:00, the headless editor's virtual clock
TICK_MS = 50  # PC-BASIC's TIMER counts in twentieths of a second
BUDGET = "budget"
FONT_HEIGHTS = (8, 14, 16)
FONT_FILE = "tessaro_{height:02d}.hex"

EXTENDED = {
    "Up": "H", "Down": "P", "Left": "K", "Right": "M", "Home": "G", "End": "O", "PgUp": "I", "PgDn": "Q",
    "Ins": "R", "Del": "S", **{f"F{n}": chr(ord(";") + n - 1) for n in range(1, 11)},
}
ORDINARY = {"Enter": "\r", "Esc": "\x1b", "Tab": "\t", "Backspace": "\b", "Space": " "}


def key_codes(tokens):
    """What INKEY$ gives for each key of a key script, in order; wait:,
    idle: and shot: steps give none."""
    codes = []
    for token in tokens:
        name = next((n for n in [*EXTENDED, *ORDINARY] if n.lower() == token.lower()), None)
        if name in EXTENDED:
            codes.append("\0" + EXTENDED[name])
        elif name in ORDINARY:
            codes.append(ORDINARY[name])
        elif token.startswith("Ctrl+") and len(token) == 6:
            codes.append(chr(ord(token[5].upper()) - 64))
        elif len(token) >= 2 and token[0] == token[-1] == '"':
            codes += list(token[1:-1])
        elif len(token) == 1:
            codes.append(token)
        elif not token.split(":")[0].lower() in ("wait", "idle", "shot"):
            raise ValueError(f"no key named {token!r}")
    return codes


def project_fonts(codepage):
    """{height: {character: glyph rows}} for PC-BASIC's session: the editor's
    glyphs written as PC-BASIC font files (lines "UNICODE:HEX", a character
    keyed by the Unicode PC-BASIC gives its byte in code page 437) to a
    temporary folder and read back by PC-BASIC's own .hex reader."""
    from pcbasic.data.loadhex import load_hex
    from project_font import glyph
    fonts = {}
    with tempfile.TemporaryDirectory(prefix="tessaro_font_") as folder:
        for height in FONT_HEIGHTS:
            path = pathlib.Path(folder) / FONT_FILE.format(height=height)
            path.write_text("".join(f"{ord(codepage[bytes([ch])]):04X}:{bytes(glyph(ch, height)).hex().upper()}\n"
                                    for ch in range(256)))
            fonts[height] = load_hex([path.read_bytes()], height, set(codepage.values()))
    return fonts


def session_worker():
    import io
    import pcbasic
    import types
    from pcbasic.basic import eventcycle, implementation
    from pcbasic.basic.clock import Clock
    from pcbasic.basic.parser.statements import Parser

    class OverBudget(Exception):
        pass

    request = json.load(sys.stdin)
    # The clock is not the real one, so nothing need wait for it: no sleep
    # between statements, nor in INKEY$.
    eventcycle.time = types.SimpleNamespace(sleep=lambda seconds: None, time=eventcycle.time.time)
    reply = {"end": None}
    said = io.StringIO()
    readings = iter(range(1 << 62))
    Clock.get_time_ms = lambda self: (START_MS + TICK_MS * next(readings)) % 86_400_000
    left = [request["budget"]]
    parse_statement = Parser.parse_statement

    def counted(self, ins):
        left[0] -= 1
        if left[0] < 0:
            raise OverBudget()
        return parse_statement(self, ins)
    Parser.parse_statement = counted

    def snapshot(impl):
        display = impl.display
        if display.mode.is_text_mode:
            reply["screen"], reply["width"], reply["height"] = None, 0, 0
        else:
            pixels = display.vpage.pixels
            reply["screen"] = pixels[:, :].to_bytes().hex()
            reply["width"], reply["height"] = pixels.width, pixels.height
        reply["chars"] = [b"".join(row).decode("latin-1") for row in impl.text_screen.get_chars()]
        # PC-BASIC's converter reads "\0" and the character after it as one
        # key code (and fails on a "\0" at the end): a printed CHR$(0) is
        # put back on its own.
        pieces = said.getvalue().split("\0")
        printed = b"\0".join(impl.codepage.unicode_to_bytes(piece) for piece in pieces)
        reply["printed"] = printed.decode("latin-1")

    handle_error = implementation.Implementation._handle_error

    def ended(self, e):
        if reply["end"] is None:
            snapshot(self)
            message = e.get_message(self.program.get_line_number(e.pos))
            reply["end"] = message.replace(b"\xff", b"").decode("latin-1").strip()
        return handle_error(self, e)
    implementation.Implementation._handle_error = ended

    codepage = pcbasic.data.read_codepage("437")
    with pcbasic.Session(output_streams=said, input_streams=None, video="vga",
                         devices={"Z": request["folder"]}, codepage=codepage,
                         font=project_fonts(codepage)) as session:
        session.start()
        session.press_keys("".join(request["keys"]))
        try:
            session.execute(f'RUN "{request["program"]}"')
        except OverBudget:
            snapshot(session._impl)
            reply["end"] = BUDGET
        if reply["end"] is None:
            snapshot(session._impl)
            reply["end"] = "Ok"
    reply["printed"] = reply["printed"].replace("\r\n", "\n")
    json.dump(reply, sys.stdout)


def pcbasic_python(pcbasic):
    """The Python PC-BASIC's command runs in, which can import it."""
    first = pathlib.Path(pcbasic).read_text(errors="replace").split("\n", 1)[0]
    return first[2:].strip().split()[0] if first.startswith("#!") else sys.executable


class PcBasicFailed(Exception):
    """The session itself failed: no answer from PC-BASIC."""


def run_in_pcbasic(python, program, keys=(), budget=200_000, timeout=120):
    """Runs the program file (a path) in a fresh session in its own folder;
    the reply described above, the screen as a list of rows of bytes."""
    program = pathlib.Path(program).resolve()
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = str(program.parent)  # PC-BASIC keeps its settings there
    request = dict(folder=str(program.parent), program=program.name, keys=key_codes(keys), budget=budget)
    try:
        run = subprocess.run([python, __file__, "--session"], input=json.dumps(request), capture_output=True,
                             text=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        raise PcBasicFailed(f"PC-BASIC did not end {program.name} within {timeout} s")
    if run.returncode != 0:
        raise PcBasicFailed(f"the PC-BASIC session failed: {run.stderr.strip()[-600:]}")
    reply = json.loads(run.stdout)
    if reply["screen"] is not None:
        data, width = bytes.fromhex(reply["screen"]), reply["width"]
        reply["screen"] = [data[i:i + width] for i in range(0, len(data), width)]
    return reply


if __name__ == "__main__":
    if sys.argv[1:] != ["--session"]:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
    session_worker()
