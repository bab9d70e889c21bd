#!/usr/bin/env bash
# Configures (once) and builds the editor and its tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/ensure_packages.sh" cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C build "$@"
