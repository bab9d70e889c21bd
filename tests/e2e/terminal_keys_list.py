#!/usr/bin/env python3
"""The keys list on a real terminal (a pseudo-terminal): it is drawn once and
scrolls in place with Down and Up (both escape-sequence forms), a lone Esc or
Enter ends it, nothing wipes the screen or the scrollback, and the terminal's
settings are the same afterwards as before, also when the program is ended by
SIGTERM or SIGINT while the list waits for a key. A terminal too small for
the window gets the whole list, as a pipe does.

Usage: tests/e2e/terminal_keys_list.py BINARY
"""

import codecs
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

ROWS, COLUMNS = 30, 100
TIMEOUT = 10.0
CSI = re.compile(r"\x1b\[([0-9;?]*)([@-~])")


class Screen:
    """Just enough of a terminal to see what the program draws: lines that
    grow downwards as output goes past the bottom, CR, LF, cursor up, and the
    two erasures that keep the scrollback (to the line's end, below)."""

    def __init__(self):
        self.lines = [[]]
        self.row = 0
        self.col = 0
        self.problems = []

    def feed(self, text):
        i = 0
        while i < len(text):
            c = text[i]
            if c == "\x1b":
                m = CSI.match(text, i)
                if not m:
                    self.problems.append(f"escape other than CSI: {text[i:i + 4]!r}")
                    i += 1
                    continue
                self.csi(m.group(1), m.group(2))
                i = m.end()
                continue
            if c == "\r":
                self.col = 0
            elif c == "\n":
                self.row += 1
                while len(self.lines) <= self.row:
                    self.lines.append([])
            else:
                line = self.lines[self.row]
                while len(line) < self.col:
                    line.append(" ")
                if self.col < len(line):
                    line[self.col] = c
                else:
                    line.append(c)
                self.col += 1
            i += 1

    def csi(self, params, final):
        if final == "A":
            n = int(params or "1")
            if n > self.row:
                self.problems.append(f"cursor up {n} from line {self.row}, above the first line drawn")
            self.row = max(0, self.row - n)
        elif final == "K" and params in ("", "0"):
            del self.lines[self.row][self.col:]
        elif final == "J" and params in ("", "0"):
            del self.lines[self.row][self.col:]
            del self.lines[self.row + 1:]
        else:
            self.problems.append(f"unexpected control sequence ESC [{params}{final}")

    def text(self, row):
        return "".join(self.lines[row]).rstrip() if row < len(self.lines) else ""


def whole_list(binary):
    done = subprocess.run([binary, "/k"], stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.decode("utf-8").splitlines()
    assert len(lines) == 37, f"the whole list has {len(lines)} lines"
    return lines


def terminal_settings(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, text=True, check=True).stdout.strip()


class Session:
    """tesro2 /k on a fresh pseudo-terminal of ROWS (or rows) x COLUMNS."""

    def __init__(self, binary, rows=ROWS):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, COLUMNS, 0, 0))
        self.before = terminal_settings(self.slave)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["TERM"] = "xterm"
        self.proc = subprocess.Popen([binary, "/k"], stdin=self.slave, stdout=self.slave, stderr=self.slave,
                                     env=env, start_new_session=True)
        self.screen = Screen()
        # A read may end inside a character of several bytes.
        self.decoder = codecs.getincrementaldecoder("utf-8")()

    def read(self):
        try:
            data = os.read(self.master, 65536)
        except OSError:  # the program has ended and closed its side
            data = b""
        self.screen.feed(self.decoder.decode(data))
        return data

    def pump(self, until, what):
        deadline = time.monotonic() + TIMEOUT
        while not until():
            left = deadline - time.monotonic()
            if left <= 0:
                shown = "\n".join(self.screen.text(r) for r in range(len(self.screen.lines)))
                raise AssertionError(f"timed out waiting for {what}; the terminal shows:\n{shown}")
            ready, _, _ = select.select([self.master], [], [], min(left, 0.1))
            if ready:
                self.read()

    def top(self, lines):
        """The first keys-list row on the terminal's rows 4 to 23, or 0."""
        for top in range(1, 16):
            if all(self.screen.text(3 + k) == lines[2 + top + k] for k in range(20)):
                return top
        return 0

    def wait_for_top(self, lines, top):
        def shown():
            return (self.top(lines) == top and self.screen.text(0) == lines[0]
                    and self.screen.text(23) == "Press up/down arrow to see next screen")
        self.pump(shown, f"the window from row {top}")

    def press(self, key):
        os.write(self.master, key)

    def wait_end(self):
        deadline = time.monotonic() + TIMEOUT
        while self.proc.poll() is None and time.monotonic() < deadline:
            self.pump(lambda: True, "output")
            time.sleep(0.02)
        if self.proc.poll() is None:
            raise AssertionError("the program did not end")
        # What it wrote last.
        while select.select([self.master], [], [], 0.1)[0]:
            if not self.read():
                break
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def scrolls_in_place_and_ends(binary, lines, end_key, end_name):
    s = Session(binary)
    try:
        s.wait_for_top(lines, 1)
        check(terminal_settings(s.slave) != s.before, "the keyboard is not raw while the list waits")
        for key, top in ((b"\x1b[B", 2), (b"\x1bOB", 3), (b"\x1b[A", 2), (b"\x1bOA", 1), (b"\x1b[A", 1),
                         (b"x", 1), (b"\x1b[B", 2)):
            s.press(key)
            time.sleep(0.25)  # longer than the wait that tells a lone Esc apart
            s.wait_for_top(lines, top)
        s.press(end_key)
        status = s.wait_end()
        check(status == 0, f"{end_name} ended the list with status {status}")
        check(s.top(lines) == 2, f"the last window is left on the terminal after {end_name}")
        check(s.screen.row == 24 and s.screen.col == 0, "the cursor waits on the line below the list")
        check(len(s.screen.lines) <= 25, f"the list grew to {len(s.screen.lines)} lines instead of scrolling in place")
        check(not s.screen.problems, "; ".join(s.screen.problems))
        check(terminal_settings(s.slave) == s.before, f"the terminal's settings differ after {end_name}")
    finally:
        s.close()


def signal_restores_the_terminal(binary, lines, sig):
    s = Session(binary)
    try:
        s.wait_for_top(lines, 1)
        s.press(b"\x1b[B")
        s.wait_for_top(lines, 2)
        check(terminal_settings(s.slave) != s.before, "the keyboard is not raw while the list waits")
        s.proc.send_signal(sig)
        status = s.wait_end()
        check(status == -sig, f"{signal.Signals(sig).name} should end the program by that signal, not {status}")
        check(terminal_settings(s.slave) == s.before,
              f"the terminal's settings differ after {signal.Signals(sig).name}")
    finally:
        s.close()


def too_small_a_terminal_gets_the_whole_list(binary, lines):
    s = Session(binary, rows=20)
    try:
        status = s.wait_end()
        check(status == 0, f"status {status}")
        shown = [s.screen.text(r) for r in range(len(s.screen.lines))]
        check(shown[:37] == lines and shown[37:] in ([], [""]), "the whole list, and nothing else:\n" + "\n".join(shown))
        check(not s.screen.problems, "; ".join(s.screen.problems))
        check(terminal_settings(s.slave) == s.before, "the terminal's settings differ")
    finally:
        s.close()


def main():
    binary = sys.argv[1]
    lines = whole_list(binary)
    tests = [
        ("Down, Down, Up ... then Esc", lambda: scrolls_in_place_and_ends(binary, lines, b"\x1b", "Esc")),
        ("the same, then Enter", lambda: scrolls_in_place_and_ends(binary, lines, b"\r", "Enter")),
        ("SIGTERM in the list", lambda: signal_restores_the_terminal(binary, lines, signal.SIGTERM)),
        ("SIGINT in the list", lambda: signal_restores_the_terminal(binary, lines, signal.SIGINT)),
        ("a terminal of 20 rows", lambda: too_small_a_terminal_gets_the_whole_list(binary, lines)),
    ]
    failed = 0
    for name, test in tests:
        try:
            test()
            print(f"ok: {name}")
        except AssertionError as e:
            failed += 1
            print(f"FAILED: {name}: {e}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
