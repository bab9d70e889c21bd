#!/usr/bin/env bash
# Configures (once) and builds the editor and its tests: in build/, or with
# --sanitize in build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, or with --web the browser page in
# build-web/site/ with Debian's emscripten. Further arguments go to ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
configure=(cmake)
if [[ ${1:-} == --web ]]; then
  # brotli and zopfli: the precompressed NAME.br and NAME.gz beside each file
  # of the site.
  "scripts/ensure_packages.sh" cmake ninja-build emscripten brotli gzip zopfli
  configure=(emcmake cmake)
  # emscripten's tools run on node and need Debian's node modules (acorn),
  # which a node from elsewhere does not look for.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
else
  "scripts/ensure_packages.sh" cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev
fi
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case ${1:-} in
--sanitize)
  shift
  dir=build-sanitize
  flags+=(-DTESSARO_SANITIZE=ON)
  ;;
--web)
  shift
  dir=build-web
  flags=(-DCMAKE_BUILD_TYPE=Release)
  ;;
esac
if [[ ! -f $dir/build.ninja ]]; then
  echo "Configuring $dir (the first build takes a minute or two) ..." >&2
  "${configure[@]}" -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
ninja -C "$dir" "$@"
