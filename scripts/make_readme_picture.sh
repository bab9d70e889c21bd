#!/usr/bin/env bash
# Makes docs/editor.png, the picture of the editor in the README, with the
# headless front end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh tesro2 >/dev/null
build/tesro2 --headless --no-title --keys docs/readme_picture.keys --screenshot docs/editor.png
echo "wrote docs/editor.png"
