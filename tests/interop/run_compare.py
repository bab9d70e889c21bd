"""Holds one program's run in the runner to its run in PC-BASIC: the same
end line, the same printed text and the same final screen.

A graphics screen is held pixel for pixel, text cells included: PC-BASIC
draws its letters in the editor's own font for the comparison (pcbasic_run).
The text screen has no pixels in PC-BASIC's reply: there each character of
PC-BASIC's text screen must be the character the runner drew in that cell
in the editor's font (project_font).
"""

from project_font import glyph


def printed_as_runner_writes(printed):
    """The runner writes its end line on a line of its own: after text that
    does not end a line, a line end comes first."""
    return printed if printed == "" or printed.endswith("\n") else printed + "\n"


def shown(text, limit=300):
    return repr(text if len(text) <= limit else "..." + text[-limit:])


def cell_holds(cell, y0, cell_height, ch):
    """Whether the 8-pixel-wide cell at row y0 shows character ch of the
    font: its pixels in one colour on one other (the text screen's cells
    have paper of their own colour)."""
    rows = [cell[y0 + r] for r in range(cell_height)]
    colours = {p for row in rows for p in row}
    want = glyph(ch, cell_height)
    if len(colours) == 1:
        return want in (tuple([0] * cell_height), tuple([0xFF] * cell_height))
    return len(colours) == 2 and any(
        tuple(sum(0x80 >> b for b in range(8) if row[b] == ink) for row in rows) == want for ink in colours)


def compare_text_screen(pc_chars, runner_screen):
    """The first cell where the runner's picture of the text screen does not
    hold PC-BASIC's character, as a fault."""
    if runner_screen is None:
        return ["the runner wrote no screenshot"]
    rows, columns = len(pc_chars), max(len(row) for row in pc_chars)
    if len(runner_screen) % rows or len(runner_screen[0]) % columns:
        return [f"the runner's screen of {len(runner_screen[0])} x {len(runner_screen)} pixels is no grid of "
                f"PC-BASIC's {columns} x {rows} cells"]
    cell_width, cell_height = len(runner_screen[0]) // columns, len(runner_screen) // rows
    for r, row in enumerate(pc_chars):
        for c, ch in enumerate(row):
            cell = [line[c * cell_width:c * cell_width + 8] for line in runner_screen]
            want = 32 if ch == "\0" else ord(ch)
            if not cell_holds(cell, r * cell_height, cell_height, want):
                drawn = next((chr(k) for k in range(256) if cell_holds(cell, r * cell_height, cell_height, k)), None)
                what = "no one character of the font" if drawn is None else repr(drawn)
                return [f"text cell (row {r + 1}, column {c + 1}): PC-BASIC shows {chr(want)!r}, the runner {what}"]
    return []


def compare_screens(pc_screen, runner_screen):
    if runner_screen is None:
        return ["the runner wrote no screenshot"]
    height, width = len(pc_screen), len(pc_screen[0])
    if (len(runner_screen), len(runner_screen[0])) != (height, width):
        return [f"the runner's screen is {len(runner_screen[0])} x {len(runner_screen)}, PC-BASIC's {width} x {height}"]
    bad = 0
    first = None
    for y in range(height):
        if pc_screen[y] == runner_screen[y]:
            continue
        for x in range(width):
            if pc_screen[y][x] != runner_screen[y][x]:
                bad += 1
                first = first or (x, y)
    if first:
        x, y = first
        return [f"{bad} pixels differ, first at ({x}, {y}): PC-BASIC {pc_screen[y][x]}, the runner {runner_screen[y][x]}"]
    return []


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
        faults += compare_screens(pc["screen"], runner["screen"])
    else:
        faults += compare_text_screen(pc["chars"], runner["screen"])
    return faults
