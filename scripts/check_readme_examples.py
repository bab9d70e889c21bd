#!/usr/bin/env python3
"""Runs every command line of the README's shell examples that starts the
built editor (`build/tesro2 ...`, also at the end of a pipe), as a reader of a
fresh clone would type it, and fails when one of them exits non-zero.

Usage: scripts/check_readme_examples.py SOURCE_ROOT BUILD_DIR
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

BLOCK = re.compile(r"^```sh\n(.*?)^```", re.MULTILINE | re.DOTALL)


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    readme = (root / "README.md").read_text(encoding="utf-8")
    commands = [
        line.strip()
        for block in BLOCK.findall(readme)
        for line in block.splitlines()
        if re.match(r"^(build/tesro2\b|.*\|\s*build/tesro2\b)", line.strip())
    ]
    if not commands:
        print("no examples found in README.md")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        # A fresh clone: the repository's files, and the build where the
        # README says it is.
        for entry in root.iterdir():
            if entry.name not in ("build", ".git"):
                os.symlink(entry, pathlib.Path(work) / entry.name)
        os.symlink(build, pathlib.Path(work) / "build")
        for command in commands:
            done = subprocess.run(["bash", "-c", "set -o pipefail; " + command], cwd=work,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
            status = "ok" if done.returncode == 0 else f"FAILED ({done.returncode}): {done.stderr.strip()}"
            print(f"{command}: {status}")
            failed += done.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
