#!/usr/bin/env python3
"""Checks the folder rule on the sources: each folder includes only itself and
the folders below it, and only app/ uses the front ends. The screen (device/)
includes neither the file channel (disk/) nor the codec (png/); png/ is seen
only by the snapshots and app/ (the picture exchange works on decoded
pictures, so the page's build links no codec). Tests of the device,
the disk and the codec see no header above them. Prints every wrong include and fails when there is one.

Usage: scripts/check_layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

# Who may include whom, from the bottom up.
ALLOWED = {
    "device": {"device"},
    "disk": {"device", "disk"},
    "png": {"device", "disk", "png"},
    "device/headless": {"device", "disk", "png", "device/headless"},
    "device/sdl": {"device", "device/sdl"},
    "device/terminal": {"device", "device/terminal"},
    "device/web": {"device", "device/web"},
    "model": {"device", "model"},
    "context": {"device", "disk", "model", "context"},
    "ui": {"device", "disk", "model", "context", "ui"},
    "files": {"device", "disk", "model", "context", "ui", "files"},
    "files/exchange": {"device", "disk", "model", "context", "ui", "files", "files/exchange"},
    "image": {"device", "disk", "model", "context", "ui", "image"},
    "screens": {"device", "disk", "model", "context", "ui", "screens"},
    "editor": {"device", "disk", "model", "context", "ui", "files", "image", "screens", "editor"},
    "app": {"device", "disk", "png", "device/headless", "device/sdl", "device/terminal", "model", "context", "ui",
            "files", "files/exchange", "image", "screens", "editor", "app"},
    # The page's start-up: the editor on the web front end, without libpng.
    "app/web": {"device", "disk", "device/web", "model", "context", "ui", "files", "files/exchange", "image",
                "screens", "editor", "app/web"},
}
# The folders whose tests are the device's own: they see nothing above it.
DEVICE_FOLDERS = ("device", "disk", "png")
# The test support a device test may use: nothing that knows of the editor.
DEVICE_TEST_SUPPORT = "tests/support/device"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of_include(path):
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "device" and parts[1] in ("headless", "sdl", "terminal", "web"):
        return "/".join(parts[:2])
    if len(parts) >= 3 and parts[0] == "tests" and parts[1] == "support" and parts[2] == "device":
        return DEVICE_TEST_SUPPORT
    if len(parts) >= 3 and parts[0] == "files" and parts[1] == "exchange":
        return "files/exchange"
    if len(parts) >= 3 and parts[0] == "app" and parts[1] == "web":
        return "app/web"
    return parts[0] if len(parts) > 1 else None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    for folder, allowed in ALLOWED.items():
        for source in sorted((root / folder).glob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            is_test = source.name.endswith("_tests.cpp")
            may = set(allowed)
            if is_test and folder.split("/")[0] in DEVICE_FOLDERS:
                may |= {"device", "disk", "png", "device/headless", "device/sdl", "device/terminal", DEVICE_TEST_SUPPORT}
            elif is_test:
                continue  # tests above the device may use any folder
            for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
                target = folder_of_include(included)
                if target is not None and target not in may:
                    problems.append(f"{source.relative_to(root)}: includes {included}")
    support = root / DEVICE_TEST_SUPPORT
    for source in sorted(support.glob("*.h")):
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            target = folder_of_include(included)
            if target not in ("device", "disk", "png", "device/headless", DEVICE_TEST_SUPPORT):
                problems.append(f"{source.relative_to(root)}: includes {included}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the folder rule", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
