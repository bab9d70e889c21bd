#!/usr/bin/env bash
# Configures (once) and builds the editor and its tests: in build/, or with
# --sanitize in build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer. Further arguments go to ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/ensure_packages.sh" cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ ${1:-} == --sanitize ]]; then
  shift
  dir=build-sanitize
  flags+=(-DTESSARO_SANITIZE=ON)
fi
if [[ ! -f $dir/build.ninja ]]; then
  echo "Configuring $dir (the first build takes a minute or two) ..." >&2
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
ninja -C "$dir" "$@"
