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

A copy is offered by whether its editor runs, never by whether its process
id does: a running editor's copy is not offered to a second editor on the
same folder; once it is killed, its copy is offered even while another
program (a sleep) has the process id its name carries.

Then the ways the editor is told to end, in every mode, each just after a few
quick changes that the copy's interval still holds back: SIGTERM, SIGHUP,
SIGINT and SIGQUIT (status 128 + the signal), and in the window, under a
virtual display, the X server killed or the window killed by the window
system (status 1). Each keeps every change, and the next start, on a new
display, puts them all back. Needs Xvfb and xdotool.

And saves killed at each rename that publishes their files (strace injects
the kill): the program file is never changed before its data files are in
place, and a later save goes through. Needs strace.

Usage: recovery_kills.py TESRO2 [KILLS]
"""

import os
import random
import select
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


# Five cells painted in a row, faster than the copy's interval of two seconds.
QUICK_KEYS = ["Return", "Right", "Right", "Right", "Right"]
QUICK_CELLS = 5


def default_signals():
    """In the editor's process, before it starts: a run started in the
    background ignores SIGINT and SIGQUIT, and the editor keeps a signal it
    was started to ignore ignored."""
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, signal.SIG_DFL)


def wait_for_copy(state, p, seconds=10):
    """Waits until the editor kept its first change (written at once)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if os.path.isdir(state) and any(n.endswith(".copy") for n in os.listdir(state)):
            return
        assert p.poll() is None, f"the editor ended (status {p.returncode}) before it kept its first change"
        time.sleep(0.02)
    raise AssertionError(f"no recovery copy within {seconds} s of the first change")


def signals_keep_the_work(tesro2, work, order):
    """Headless: the changes go in at once, then the editor idles (the virtual
    clock stands, so nothing after the first change would be written) until
    the signal comes."""
    keys_file = os.path.join(work, "quick.keys")
    with open(keys_file, "w") as f:
        f.write("Enter Right Right Right Right" + " idle:10000000" * 200 + "\n")
    ended = 0
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        for mode in MODES:
            name = f"{signal.Signals(sig).name} in mode {mode}"
            shapes, state = os.path.join(work, f"sig{sig}-{mode}"), os.path.join(work, f"sigst{sig}-{mode}")
            os.makedirs(shapes)
            args = [tesro2, "--headless", "--no-title", "--dir", shapes, "--recovery-dir", state, "--keys", keys_file,
                    mode]
            p = subprocess.Popen(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 preexec_fn=default_signals)
            try:
                wait_for_copy(state, p)
                time.sleep(0.2)
                p.send_signal(sig)
                _, err = p.communicate(timeout=30)
            finally:
                if p.poll() is None:
                    p.kill()
                    p.wait()
            assert p.returncode == 128 + sig, f"{name}: status {p.returncode}, not {128 + sig}: {err.decode()}"
            found = check_copy(state, order)
            assert found and found[0] == QUICK_CELLS, f"{name}: the copy holds {found and found[0]} cells, not 5"
            ended += 1
    return ended


def reused_ids_hide_nothing(tesro2, work, order):
    """Headless, in every mode: editor A keeps its first change and idles; editor
    B, started on the same folder, is not offered A's copy. A is killed, a
    sleep is given (as if by the system) the process id in the name of A's
    copy and its lock: editor C is offered the copy and puts it back."""
    idle_keys = os.path.join(work, "idle.keys")
    with open(idle_keys, "w") as f:
        f.write("Enter Right Right Right Right" + " idle:10000000" * 200 + "\n")
    quit_keys, restore_keys = os.path.join(work, "quit.keys"), os.path.join(work, "restore.keys")
    with open(quit_keys, "w") as f:
        f.write("Esc Enter\n")
    with open(restore_keys, "w") as f:
        f.write("Enter Esc Enter\n")
    for mode in MODES:
        shapes, state = os.path.join(work, f"reuse-{mode}"), os.path.join(work, f"reusest-{mode}")
        os.makedirs(shapes)
        a = subprocess.Popen([tesro2, "--headless", "--no-title", "--dir", shapes, "--recovery-dir", state,
                              "--keys", idle_keys, mode], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sleeper = None
        try:
            wait_for_copy(state, a)
            time.sleep(0.2)
            before = check_copy(state, order)
            # B answers a question it should not be asked with Esc, which
            # would discard A's copy.
            run(tesro2, mode, shapes, state, quit_keys)
            kept = check_copy(state, order)
            assert kept == before, f"mode {mode}: a running editor's copy was offered to another"
            a.kill()
            a.wait()
            sleeper = subprocess.Popen(["sleep", "60"])
            key, rest = kept[1].split(".", 1)
            writer = rest[:-len(".copy")]
            host = writer.split("-", 1)[1]
            reused = f"{key}.{sleeper.pid}-{host}"
            for suffix in (".copy", ".lock"):
                if os.path.exists(os.path.join(state, f"{key}.{writer}{suffix}")):
                    os.rename(os.path.join(state, f"{key}.{writer}{suffix}"), os.path.join(state, reused + suffix))
            run(tesro2, mode, shapes, state, restore_keys)
            assert not os.path.exists(os.path.join(state, reused + ".copy")), \
                f"mode {mode}: the copy of a killed editor stayed hidden while its process id was in use"
            again = check_copy(state, order)
            assert again[0] == before[0], f"mode {mode}: {again[0]} cells put back, not {before[0]}"
        finally:
            for p in (a, sleeper):
                if p and p.poll() is None:
                    p.kill()
                    p.wait()
    return len(MODES)


class VirtualDisplay:
    """An Xvfb of its own on a free display number, no window manager."""

    def __init__(self, work):
        read, write = os.pipe()
        self.log = open(os.path.join(work, "xvfb.log"), "ab")
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], 10)
            chunk = os.read(read, 16) if ready else b""
            assert chunk, "Xvfb did not start"
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        # A sanitized build's leak check is left out of the window's runs: the
        # desktop's libraries (D-Bus under SDL) keep memory to the process's end.
        self.env["ASAN_OPTIONS"] = (self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=15, check=True).stdout

    def kill(self):
        if self.server.poll() is None:
            self.server.kill()
            self.server.wait()
        self.log.close()


def window_editor(tesro2, display, mode, shapes, state):
    """Starts the editor in a window and gives it the keyboard: the process
    and its window."""
    args = [tesro2, "--no-title", "--dir", shapes, "--recovery-dir", state, mode]
    p = subprocess.Popen(args, cwd=os.path.dirname(shapes), env=display.env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, preexec_fn=default_signals)
    try:
        wid = display.xdotool("search", "--sync", "--name", "^Tessaro$").split()[0].decode()
        display.xdotool("windowfocus", "--sync", wid)
    except Exception:
        p.kill()
        _, err = p.communicate()
        raise AssertionError(f"no window for the editor in mode {mode}: {err.decode()}")
    return p, wid


# Saves cut between the renames that publish their files: a new file, a block
# added to it, and two frames of M to a file of their own. What the folder
# holds before each, and its keys.
CUT_SAVES = [
    ("a new file", False, 'Enter Right Right Enter S Enter "ship" Enter'),
    ("a block added", True, 'Enter Right Right Enter S Enter "ship" Enter Space Enter Space Space'),
    ("two frames", False, 'Enter Right Right Enter 2 Enter Down Down Enter M Enter "ship" Enter Space'),
]


def plain_run(tesro2, mode, folder, keys_file):
    """A headless run on the shape folder, keeping no recovery copy."""
    p = subprocess.run([tesro2, "--headless", "--no-title", "--dir", folder, "--keys", keys_file, mode],
                       capture_output=True, timeout=60)
    assert p.returncode == 0, p.stderr.decode()


def traced_env():
    """LeakSanitizer cannot run under ptrace: a sanitized build's leak check is
    left out of the runs strace watches (the other runs keep it)."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return env


def renames_of(tesro2, mode, folder, keys_file):
    """The renames a headless run makes, counted with strace."""
    log = os.path.join(folder, "..", "renames.log")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=rename", "-o", log, tesro2, "--headless", "--no-title",
                    "--dir", folder, "--keys", keys_file, mode], capture_output=True, timeout=60, check=True,
                   env=traced_env())
    return sum(1 for line in open(log) if " rename(" in line)


def saves_cut_between_renames(tesro2, work):
    """Each save of CUT_SAVES killed (strace injects SIGKILL) at each of its
    renames, in every mode: NAME.BAS is never changed before every data file
    is in place, each data file published is whole, and a later save under
    the name goes through, adding one block with a data file of its own."""
    assert shutil.which("strace"), "strace is not installed (Debian package strace)"
    cuts = 0
    for mode in MODES:
        for what, adding, keys in CUT_SAVES:
            base = os.path.join(work, f"cut{mode}")
            shutil.rmtree(base, ignore_errors=True)
            os.makedirs(base)
            keys_file = os.path.join(base, "save.keys")
            with open(keys_file, "w") as f:
                f.write(keys + "\n")
            first_keys = os.path.join(base, "first.keys")
            with open(first_keys, "w") as f:
                f.write('Enter Right Enter S Enter "ship" Enter\n')
            probe = os.path.join(base, "probe")
            os.makedirs(probe)
            if adding:
                plain_run(tesro2, mode, probe, first_keys)
            total = renames_of(tesro2, mode, probe, keys_file)
            for k in range(1, total + 1):
                folder = os.path.join(base, f"k{k}")
                os.makedirs(folder)
                if adding:
                    plain_run(tesro2, mode, folder, first_keys)
                before = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}
                p = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "-e", "trace=rename", "-e",
                                    f"inject=rename:signal=KILL:when={k}", tesro2, "--headless", "--no-title",
                                    "--dir", folder, "--keys", keys_file, mode], capture_output=True, timeout=60,
                                   env=traced_env())
                name = f"{what} in mode {mode}, killed at rename {k} of {total}"
                assert p.returncode != 0, f"{name}: the run was not killed"
                after = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)
                         if not n.startswith(".")}
                assert after.get("SHIP.BAS") == before.get("SHIP.BAS"), f"{name}: SHIP.BAS changed"
                new = [n for n in after if n.upper().endswith(".VGA") and n not in before]
                assert len(new) == k - 1, f"{name}: {len(new)} data files published, not {k - 1}"
                for n in new:
                    records = struct.unpack(f"<{len(after[n]) // 2}h", after[n])
                    assert len(after[n]) % 2 == 0 and records[0] > 17152 and len(records) > 4, f"{name}: {n} broken"
                # A later save under the name steps round what the cut left.
                blocks = (after.get("SHIP.BAS") or b"").lower().count(b"dim image")
                again = os.path.join(folder, "again.keys")
                exists = 'Space Enter ' if "SHIP.BAS" in after else ""
                vga_taken = "Space Space" if any(n.upper() == "SHIP.VGA" for n in after) else ""
                with open(again, "w") as f:
                    f.write(f'Enter Down Enter S Enter "ship" Enter {exists}{vga_taken}\n')
                plain_run(tesro2, mode, folder, again)
                final = open(os.path.join(folder, "SHIP.BAS"), "rb").read().lower()
                assert final.count(b"dim image") == blocks + 1, f"{name}: the later save did not add its block"
                cuts += 1
    return cuts


def window_ends_keep_the_work(tesro2, work, order):
    """The window edited, then ended from outside; a new display, the work back."""
    for tool in ("Xvfb", "xdotool"):
        assert shutil.which(tool), f"{tool} is not installed (Debian packages xvfb and xdotool)"
    ends = [(mode, "X server killed") for mode in MODES]
    ends += [("1", "window killed"), ("13", "window killed"), ("12", "SIGINT"), ("9", "SIGQUIT")]
    for k, (mode, how) in enumerate(ends):
        name = f"{how} in mode {mode}"
        shapes, state = os.path.join(work, f"x{k}"), os.path.join(work, f"xst{k}")
        os.makedirs(shapes)
        display = VirtualDisplay(work)
        try:
            p, wid = window_editor(tesro2, display, mode, shapes, state)
            display.xdotool("key", "--delay", "100", *QUICK_KEYS)
            # Handled by now, and still inside the interval the first write began.
            time.sleep(0.8)
            if how == "X server killed":
                display.kill()
            elif how == "window killed":
                display.xdotool("windowkill", wid)
            else:
                p.send_signal(getattr(signal, how))
            _, err = p.communicate(timeout=30)
        finally:
            display.kill()
        expected = 128 + getattr(signal, how) if how.startswith("SIG") else 1
        assert p.returncode == expected, f"{name}: status {p.returncode}, not {expected}: {err.decode()}"
        if expected == 1:
            assert b"connection to the display was lost" in err, f"{name}: {err.decode()}"
        found = check_copy(state, order)
        assert found and found[0] == QUICK_CELLS, f"{name}: the copy holds {found and found[0]} cells, not 5"

        # A new display: Ok at the question puts the work back, and the quit
        # keeps it again under the new editor's name.
        display = VirtualDisplay(work)
        try:
            p, _ = window_editor(tesro2, display, mode, shapes, state)
            display.xdotool("key", "--delay", "300", "Return", "Escape", "Return")
            _, err = p.communicate(timeout=30)
        finally:
            display.kill()
        assert p.returncode == 0, f"{name}, the next start: status {p.returncode}: {err.decode()}"
        again = check_copy(state, order)
        assert again and again[0] == QUICK_CELLS and again[1] != found[1], f"{name}, the next start: {again}"
    return len(ends)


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
        signalled = signals_keep_the_work(tesro2, work, order)
        print(f"{signalled} headless runs ended by SIGTERM, SIGHUP, SIGINT or SIGQUIT: each kept all "
              f"{QUICK_CELLS} changes")
        reused = reused_ids_hide_nothing(tesro2, work, order)
        print(f"{reused} killed editors' copies offered while a sleep had their process id, none while the editor ran")
        cut = saves_cut_between_renames(tesro2, work)
        print(f"{cut} saves killed at each of their renames in every mode: no block without its data file, "
              "and a later save went through")
        windows = window_ends_keep_the_work(tesro2, work, order)
        print(f"{windows} windows ended from outside (X server or window killed, SIGINT, SIGQUIT): each kept all "
              f"{QUICK_CELLS} changes, put back whole on a new display")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
