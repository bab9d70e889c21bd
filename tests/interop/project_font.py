"""The editor's own text font, read from its source (device/bitmap_font_glyphs.cpp
and the rules of device/bitmap_font.cpp), so that a test can tell which
character the runner drew in a text cell of a graphics screen."""

import functools
import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parents[2] / "device" / "bitmap_font_glyphs.cpp"
BOX_ARMS = {179: "ud", 180: "udl", 191: "dl", 192: "ur", 193: "ulr", 194: "dlr", 195: "udr", 196: "lr",
            197: "udlr", 217: "ul", 218: "dr"}


def c_string(literal):
    """The bytes of a C string literal's body (\\" \\\\ \\xNN and plain characters)."""
    return re.sub(r'\\(x[0-9a-fA-F]{2}|.)', lambda m: chr(int(m[1][1:], 16)) if m[1][0] == "x" else m[1],
                  literal).encode("latin-1")


@functools.lru_cache(maxsize=None)
def sheets():
    """{rows: {character: [row bits]}} for the 8- and 14-row pictures."""
    text = SOURCE.read_text()
    tables = {}
    for rows, name in [(8, "kSmallSheets"), (14, "kTallSheets")]:
        body = text[text.index(name):]
        body = body[:body.index("};")]
        table = {}
        for chars, block in re.findall(r'\{"((?:[^"\\]|\\.)*)",\s*\{((?:\s*"[.X ]*",?)+)\s*\}\}', body):
            lines = re.findall(r'"([.X ]*)"', block)
            for g, ch in enumerate(c_string(chars)):
                table[ch] = [int(line[g * 9:g * 9 + 8].replace(".", "0").replace("X", "1"), 2) for line in lines]
        tables[rows] = table
    return tables


@functools.lru_cache(maxsize=None)
def glyph(ch, cell_height):
    """The rows of character ch in a cell of cell_height rows, bit 7 the
    leftmost pixel, as bitmapGlyph draws it."""
    rows = max(0, min(cell_height, 16))
    if ch in BOX_ARMS:
        arms, middle, out = BOX_ARMS[ch], (rows - 1) // 2, [0] * rows
        for r in range(rows):
            if ("u" in arms and r <= middle) or ("d" in arms and r >= middle):
                out[r] = 0x10
        if rows:
            out[middle] |= (0xF0 if "l" in arms else 0) | (0x1F if "r" in arms else 0)
        return tuple(out)
    design = 8 if cell_height <= 11 else 14 if cell_height <= 15 else 16
    picture = sheets()[min(design, 14)].get(ch, [0] * min(design, 14))
    if design == 16:
        picture = [0] + picture
    return tuple((picture + [0] * 16)[:rows])


def read_cell(pixels, x0, y0, cell_height):
    """The character and colour the runner drew in the cell at (x0, y0):
    (ch, colour) when its pixels are exactly one glyph of the font in one
    colour on colour 0, else None. A blank cell reads as (32, 0)."""
    colours = {pixels[y0 + r][x0 + b] for r in range(cell_height) for b in range(8)}
    ink = colours - {0}
    if not ink:
        return 32, 0
    if len(ink) > 1:
        return None
    colour = ink.pop()
    bits = tuple(sum(0x80 >> b for b in range(8) if pixels[y0 + r][x0 + b] == colour) for r in range(cell_height))
    for ch in range(256):
        if glyph(ch, cell_height) == bits:
            return ch, colour
    return None
