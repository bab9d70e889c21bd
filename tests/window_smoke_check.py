#!/usr/bin/env python3
"""Checks a window dump (xwd format) of the editor for painted grid cells.

Usage: window_smoke_check.py [--quiet] DUMP.xwd MODE_WIDTH MODE_HEIGHT COLOUR:X0,Y0,X1,Y1 ...

Each region is a rectangle of framebuffer pixels (inclusive) that must show
COLOUR everywhere: white, black, or lit (anything but black). The window is mapped back to framebuffer pixels
the way the front end scales: a 4:3 picture letter-boxed in the window.
"""

import struct
import sys

BLACK = (0x00, 0x00, 0x00)
TESTS = {
    "white": lambda rgb: rgb == (0xFF, 0xFF, 0xFF),
    "black": lambda rgb: rgb == BLACK,
    "lit": lambda rgb: rgb != BLACK,
}


class Dump:
    def __init__(self, data):
        header_size, version = struct.unpack(">II", data[:8])
        if version != 7:
            raise ValueError("not an XWD version 7 dump")
        fields = struct.unpack(">25I", data[:100])
        (_, _, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
         bits_per_pixel, bytes_per_line, _visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
         _colormap_entries, ncolors, _ww, _wh, _wx, _wy, _border) = fields
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise ValueError("only true-colour ZPixmap dumps of 24 or 32 bits are read")
        self.width, self.height = width, height
        self.bytes_per_line = bytes_per_line
        self.step = bits_per_pixel // 8
        self.little = byte_order == 0
        self.masks = (red_mask, green_mask, blue_mask)
        self.pixels = data[header_size + 12 * ncolors:]
        if len(self.pixels) < bytes_per_line * height:
            raise ValueError("dump is truncated")

    def rgb(self, x, y):
        at = y * self.bytes_per_line + x * self.step
        raw = self.pixels[at:at + self.step]
        value = int.from_bytes(raw, "little" if self.little else "big")
        out = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            top = mask >> shift
            out.append(((value & mask) >> shift) * 255 // top)
        return tuple(out)


def letterbox(width, height):
    if width * 3 >= height * 4:
        w, h = height * 4 // 3, height
    else:
        w, h = width, width * 3 // 4
    return (width - w) // 2, (height - h) // 2, w, h


def window_span(first, last, source_size, box_start, box_size):
    """Window coordinates that show framebuffer coordinates first..last."""
    lo = box_start + -(-first * box_size // source_size)
    hi = box_start + -(-(last + 1) * box_size // source_size) - 1
    return lo, hi


def main(argv):
    quiet = len(argv) > 1 and argv[1] == "--quiet"
    if quiet:
        argv = argv[:1] + argv[2:]
    if len(argv) < 5:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        dump = Dump(f.read())
    mode_w, mode_h = int(argv[2]), int(argv[3])
    bx, by, bw, bh = letterbox(dump.width, dump.height)
    failures = 0
    for region in argv[4:]:
        name, coords = region.split(":")
        if name not in TESTS:
            print(f"unknown colour {name!r} in {region}", file=sys.stderr)
            return 2
        test = TESTS[name]
        x0, y0, x1, y1 = (int(v) for v in coords.split(","))
        wx0, wx1 = window_span(x0, x1, mode_w, bx, bw)
        wy0, wy1 = window_span(y0, y1, mode_h, by, bh)
        wrong = [(x, y, dump.rgb(x, y)) for y in range(wy0, wy1 + 1) for x in range(wx0, wx1 + 1)
                 if not test(dump.rgb(x, y))]
        if wrong:
            failures += 1
            x, y, got = wrong[0]
            if not quiet:
                print(f"region {region}: {len(wrong)} window pixels are not {name}; "
                      f"first at ({x}, {y}) is {bytes(got).hex()}", file=sys.stderr)
    if not quiet:
        print(f"window {dump.width}x{dump.height}, picture {bw}x{bh} at ({bx}, {by}); "
              f"{len(argv) - 4 - failures} of {len(argv) - 4} regions as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
