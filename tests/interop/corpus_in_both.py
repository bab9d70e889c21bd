#!/usr/bin/env python3
"""Runs the pupil-style programs of basic_corpus/ in PC-BASIC and in the
editor's runner (tesro2 --headless --run) and holds the runner to PC-BASIC:
the same end line ("Ok", "Out of DATA in 230"), the same printed text, the
same final screen pixel for pixel (text cells by their characters: the
runner's letters are the editor's own font; see run_compare.py).

Each NAME.BAS is numbered, as PC-BASIC wants, and says in its first line
what it shows. Remarks of the program may carry, word for word:

  ' keys: Right Right Up q      the keys INKEY$ gets, in the key script's
                                names (all waiting from the start)
  ' end: Out of DATA in 230     the end PC-BASIC must give: a check of the
                                corpus itself, so that a typing slip that
                                ends a program early is seen
  ' refused: Illegal function call in 40
                                a statement the runner refuses where PC-BASIC
                                carries it out (OPEN, KILL, SHELL, POKE ...):
                                the runner must end so, and its text and
                                screen are PC-BASIC's up to that line

  ' known difference: WHY     the runner is known to differ from PC-BASIC
                                here until it is mended: the differences are
                                printed, marked so, and do not fail the test;
                                a run that agrees fails it, so that the
                                remark is taken away

basic_corpus/qb/NAME.BAS, where there is one, is the same program in the
unnumbered QBasic-style form (labels, block IF, DO/LOOP, which PC-BASIC
does not read): the runner runs it and is held to PC-BASIC's run of
NAME.BAS, which must end "Ok".

Usage: corpus_in_both.py TESRO2 [NAME ...]
Exit status 0 passed, 1 failed, 77 skipped (pcbasic missing outside CI).
"""

import os
import pathlib
import re
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from pcbasic_run import PcBasicFailed, pcbasic_python, run_in_pcbasic  # noqa: E402
from run_compare import compare_runs  # noqa: E402
from runner_run import RunnerFailed, run_in_runner  # noqa: E402
from saved_shape_in_basic import find_pcbasic  # noqa: E402

CORPUS = HERE / "basic_corpus"


def remark(text, word):
    match = re.search(rf"'\s*{word}:\s*(.*?)\s*$", text, re.MULTILINE | re.IGNORECASE)
    return match[1] if match else None


def key_tokens(text):
    keys = remark(text, "keys")
    return re.findall(r'"[^"]*"|\S+', keys) if keys else []


def check_program(path, tesro2, python, work):
    """The faults of one corpus program, as lines of text, and the reason
    the runner is known to differ on it (None when it is not)."""
    faults = find_faults(path, tesro2, python, work)
    known = remark(path.read_bytes().decode("latin-1"), "known difference")
    if known is None:
        return faults, None
    if not faults:
        return ["the runner agrees with PC-BASIC now: take the remark ' known difference away"], None
    if any(f.startswith("the corpus is wrong") for f in faults):
        return faults, None
    return faults, known


def find_faults(path, tesro2, python, work):
    folder = work / path.stem
    folder.mkdir()
    text = path.read_bytes().decode("latin-1")
    shutil.copy(path, folder / path.name)
    keys = key_tokens(text)
    try:
        pc = run_in_pcbasic(python, folder / path.name, keys)
    except PcBasicFailed as failed:
        return [str(failed)]
    want_end, refused = remark(text, "end"), remark(text, "refused")
    if want_end is not None and pc["end"] != want_end:
        return [f"the corpus is wrong: PC-BASIC ends {pc['end']!r}, the program says {want_end!r}"]
    if refused is not None:
        pc["end"] = refused
    runs = [("numbered", folder / path.name)]
    twin = CORPUS / "qb" / path.name
    if twin.exists():
        if pc["end"] != "Ok":
            return [f"the corpus is wrong: a program with a QBasic-style twin must end Ok, not {pc['end']!r}"]
        (folder / "qb").mkdir()
        shutil.copy(twin, folder / "qb" / path.name)
        runs.append(("QBasic-style twin", folder / "qb" / path.name))
    faults = []
    for what, program in runs:
        try:
            runner = run_in_runner(tesro2, program, keys)
        except RunnerFailed as failed:
            faults.append(f"{what}: {failed}")
            continue
        faults += [f"{what}: {fault}" for fault in compare_runs(pc, runner)]
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    tesro2 = pathlib.Path(sys.argv[1]).resolve()
    names = sys.argv[2:]
    pcbasic, missing = find_pcbasic()
    if pcbasic is None:
        return missing
    python = pcbasic_python(pcbasic)
    programs = sorted(p for p in CORPUS.glob("*.BAS") if not names or p.stem in names)
    if not programs:
        print(f"no program of {names} in {CORPUS}", file=sys.stderr)
        return 2
    failed = False
    with tempfile.TemporaryDirectory(prefix="tessaro_corpus_") as tmp, \
            ThreadPoolExecutor(max(2, min(8, os.cpu_count() or 2))) as pool:
        runs = [(p, pool.submit(check_program, p, tesro2, python, pathlib.Path(tmp))) for p in programs]
        for path, run in runs:
            faults, known = run.result()
            if known:
                print(f"{path.name}: KNOWN DIFFERENCE, expected to fail until the runner is mended: {known}")
            else:
                print(f"{path.name}: {'FAIL' if faults else 'ok'}", flush=True)
                failed = failed or bool(faults)
            for fault in faults[:6]:
                print(f"  {fault}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
