#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit and
# end-to-end tests, then the real window under a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh xvfb xauth xdotool x11-apps python3
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
tests/window_smoke.sh build/tesro2
echo "All tests passed."
