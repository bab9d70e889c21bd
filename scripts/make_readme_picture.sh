#!/usr/bin/env bash
# Makes the pictures of the README with the headless front end:
# docs/title.png, the title screen with its sparks,
# docs/editor.png, the editor in mode 12 with a shape painted in buffer 1,
# docs/buffer_view.png, the buffer view of the same shape in mode 13,
# docs/picker.png, the colour picker of mode 13, and docs/animate.png, the
# shape moved on the animation stage of mode 13.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh tesro2 >/dev/null
build/tesro2 --headless --keys docs/title.keys
echo "wrote docs/title.png"
build/tesro2 --headless --no-title --keys docs/readme_picture.keys --screenshot docs/editor.png
echo "wrote docs/editor.png"
cat docs/readme_picture.keys docs/buffer_view.keys | build/tesro2 --headless --no-title --keys - 13
echo "wrote docs/buffer_view.png"
build/tesro2 --headless --no-title --keys docs/picker.keys 13
echo "wrote docs/picker.png"
cat docs/readme_picture.keys docs/animate.keys | build/tesro2 --headless --no-title --keys - 13
echo "wrote docs/animate.png"
