#!/usr/bin/python3
"""Prints what Pillow reads of each GIF named (the page test's independent
decoder): its size, whether it loops, and each frame's duration and colours,
as one JSON line per file."""

import json
import sys

from PIL import Image, ImageSequence

for path in sys.argv[1:]:
    gif = Image.open(path)
    frames = [{"duration": f.info.get("duration"), "rgb": f.convert("RGB").tobytes().hex()}
              for f in ImageSequence.Iterator(gif)]
    print(json.dumps({"size": gif.size, "loop": gif.info.get("loop"), "frames": frames}))
