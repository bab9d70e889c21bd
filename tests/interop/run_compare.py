"""Holds one program's run in the runner to its run in PC-BASIC: the same
end line, the same printed text and the same final screen.

The screens are held pixel for pixel, except in the text cells where
PC-BASIC's screen holds a character other than a blank: the runner draws
its letters in the editor's own font, not PC-BASIC's, so such a cell must
hold that same character in the editor's font (project_font), in the colour
PC-BASIC drew it in, on colour 0.
"""

from project_font import read_cell


def printed_as_runner_writes(printed):
    """The runner writes its end line on a line of its own: after text that
    does not end a line, a line end comes first."""
    return printed if printed == "" or printed.endswith("\n") else printed + "\n"


def shown(text, limit=300):
    return repr(text if len(text) <= limit else "..." + text[-limit:])


def text_cells(pc):
    """The cells PC-BASIC's text screen holds a character in: {(column,
    row): character}, counting from 0."""
    return {(c, r): ord(ch) for r, row in enumerate(pc["chars"]) for c, ch in enumerate(row) if ch not in " \0"}


def compare_screens(pc_screen, pc_chars, runner_screen):
    faults = []
    if runner_screen is None:
        return ["the runner wrote no screenshot"]
    height, width = len(pc_screen), len(pc_screen[0])
    if (len(runner_screen), len(runner_screen[0])) != (height, width):
        return [f"the runner's screen is {len(runner_screen[0])} x {len(runner_screen)}, PC-BASIC's {width} x {height}"]
    cell_height = height // len(pc_chars)
    cells = text_cells({"chars": pc_chars})
    for (c, r), ch in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
        x0, y0 = 8 * c, cell_height * r
        ink = {pc_screen[y0 + y][x0 + x] for y in range(cell_height) for x in range(8)} - {0}
        got = read_cell(runner_screen, x0, y0, cell_height)
        if got is None or got[0] != ch or (ink and {got[1]} != ink):
            what = "no one character of the font" if got is None else f"{chr(got[0])!r} in colour {got[1]}"
            faults.append(f"text cell (row {r + 1}, column {c + 1}): PC-BASIC shows {chr(ch)!r} in colour "
                          f"{sorted(ink)}, the runner {what}")
            break
    bad = 0
    first = None
    for y in range(height):
        if pc_screen[y] == runner_screen[y]:
            continue
        for x in range(width):
            if pc_screen[y][x] != runner_screen[y][x] and (x // 8, y // cell_height) not in cells:
                bad += 1
                first = first or (x, y)
    if first:
        x, y = first
        faults.append(f"{bad} pixels differ, first at ({x}, {y}): PC-BASIC {pc_screen[y][x]}, "
                      f"the runner {runner_screen[y][x]}")
    return faults


def compare_runs(pc, runner):
    """The faults of the runner's run against PC-BASIC's, as lines of text."""
    faults = []
    if runner["end"] != pc["end"]:
        faults.append(f"end: PC-BASIC {pc['end']!r}, the runner {runner['end']!r}")
    want = printed_as_runner_writes(pc["printed"])
    if runner["printed"] != want:
        at = next((i for i, (a, b) in enumerate(zip(want, runner["printed"])) if a != b),
                  min(len(want), len(runner["printed"])))
        faults.append(f"printed text differs from character {at}: PC-BASIC {shown(want[max(0, at - 40):at + 60])}, "
                      f"the runner {shown(runner['printed'][max(0, at - 40):at + 60])}")
    if pc["screen"] is not None:
        faults += compare_screens(pc["screen"], pc["chars"], runner["screen"])
    return faults
