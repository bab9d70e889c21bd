#!/usr/bin/env python3
"""Checks the folder rule on the sources, and the README's "Layout" table
against it. The rule is written once, in the tessaro_layer calls of
CMakeLists.txt: a folder's library USES the libraries below it, and its
sources include only the folders of the libraries it uses, directly or
through another. A folder's tests include besides the headers of their test
support, the front ends it drives and the folders of their TEST_USES
(CMakeLists.txt links them so); what the support links beyond that, such as
the whole editor under the scripted editor, they reach only through it. The tests under tests/
outside a layer's folder run the built program with the whole test support.
The "May include" column of the README's table names, for each folder, the
folders its sources may include besides its own. Prints every wrong include and every row
of the table that says otherwise, and fails when there is one.

Usage: scripts/check_layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

KEYWORDS = ("USES", "LIBS", "EXCLUDE", "TEST_USES", "TEST_SUPPORT_FOR")
CALL = re.compile(r"^[ \t]*tessaro_layer\(([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
FOLDER_NAME = re.compile(r"`([a-z_/]+)/`")


class Layer:
    def __init__(self, target, folder):
        self.target = target
        self.folder = folder
        self.uses = []
        self.test_uses = []
        self.support_for = None


def read_layers(cmake_text):
    """The layers of the tessaro_layer calls, in the order of their first
    call; a layer called in two variants uses what either list says."""
    layers = {}
    for call in CALL.finditer(re.sub(r"#[^\n]*", "", cmake_text)):
        words = call.group(1).split()
        target, folder = words[0], words[1]
        layer = layers.setdefault(target, Layer(target, folder))
        if layer.folder != folder:
            raise SystemExit(f"CMakeLists.txt: {target} is called for {layer.folder} and {folder}")
        section = None
        for word in words[2:]:
            if word in KEYWORDS:
                section = word
            elif section == "USES" and word not in layer.uses:
                layer.uses.append(word)
            elif section == "TEST_USES" and word not in layer.test_uses:
                layer.test_uses.append(word)
            elif section == "TEST_SUPPORT_FOR":
                layer.support_for = word
    return layers


def closure(layers, targets):
    """The layers named and every layer they use, directly or through another."""
    seen, pending = set(), list(targets)
    while pending:
        target = pending.pop()
        if target in seen or target not in layers:
            continue
        seen.add(target)
        pending.extend(layers[target].uses)
    return seen


def test_support_of(layers, target):
    """The support a layer's tests link: the last declared one whose
    TEST_SUPPORT_FOR the layer stands on, as CMakeLists.txt chooses it."""
    below = closure(layers, [target])
    chosen = None
    for support in layers.values():
        if support.support_for in below and support.target not in below:
            chosen = support.target
    return chosen


def allowed_folders(layers, targets):
    return {layers[t].folder for t in closure(layers, targets)}


def include_problems(root, layers):
    by_folder = {layer.folder: layer for layer in layers.values()}
    problems = []

    def check(source, may):
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            folder = str(pathlib.PurePosixPath(included).parent)
            if folder in by_folder and folder not in may:
                problems.append(f"{source.relative_to(root)}: includes {included}")

    for layer in layers.values():
        own = allowed_folders(layers, [layer.target])
        support = test_support_of(layers, layer.target)
        # A test includes what its layer may, the layers of its TEST_USES, the
        # headers of its test support and the front ends (device/'s own
        # folders) that support drives; the rest of what the support links
        # (the whole editor, for the scripted editor) it reaches only through
        # the support's own headers.
        supports_seen = [support] if support else []
        supports_seen += [t for t in closure(layers, supports_seen) if layers[t].support_for]
        front_ends = {f for f in allowed_folders(layers, supports_seen) if f.startswith("device/")}
        for_tests = (own | allowed_folders(layers, layer.test_uses) | front_ends
                     | {layers[t].folder for t in supports_seen})
        for source in sorted((root / layer.folder).glob("*")):
            if source.suffix in (".h", ".cpp"):
                check(source, for_tests if source.name.endswith("_tests.cpp") else own)
    supports = [layer.target for layer in layers.values() if layer.support_for]
    program_tests = allowed_folders(layers, supports)
    for source in sorted((root / "tests").rglob("*_tests.cpp")):
        if str(source.parent.relative_to(root)) not in by_folder:
            check(source, program_tests)
    return problems


def layout_problems(readme_text, layers):
    """Each folder's row of the README's table names the folders it may
    include besides its own; every layer outside tests/ has a row."""
    section = readme_text.split("\n## Layout\n", 1)
    if len(section) < 2:
        return ["README.md: no Layout section"]
    by_folder = {layer.folder: layer for layer in layers.values()}
    problems, shown = [], set()
    for line in section[1].split("\n## ", 1)[0].splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not FOLDER_NAME.search(cells[0]):
            continue
        said = set(FOLDER_NAME.findall(cells[2]))
        for folder in FOLDER_NAME.findall(cells[0]):
            if folder not in by_folder:
                problems.append(f"README.md: the Layout table has a row for {folder}/, which is no layer")
                continue
            shown.add(folder)
            uses = allowed_folders(layers, [by_folder[folder].target]) - {folder}
            if said != uses:
                problems.append(f"README.md: {folder}/ may include {fmt(said)} by the Layout table, "
                                f"{fmt(uses)} by CMakeLists.txt")
    for folder in sorted(set(by_folder) - shown):
        if not folder.startswith("tests/"):
            problems.append(f"README.md: the Layout table has no row for {folder}/")
    return problems


def fmt(folders):
    return " ".join(f"{f}/" for f in sorted(folders)) or "nothing"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    layers = read_layers((root / "CMakeLists.txt").read_text(encoding="utf-8"))
    problems = include_problems(root, layers) + layout_problems((root / "README.md").read_text(encoding="utf-8"),
                                                                layers)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the folder rule", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
