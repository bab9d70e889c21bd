#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit and
# end-to-end tests, the same again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run), a random-key soak
# and each fuzzer briefly on the sanitized builds, then the real window under
# a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh xvfb xauth xdotool x11-apps python3 python3-pcbasic python3-pil clang libclang-rt-14-dev strace clang-format
# The tree stays in the layout of .clang-format.
scripts/check_format.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/build.sh --sanitize
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
# 600 000 keys over every mode: about 25 s on two cores. Longer soaks and
# fuzz runs: scripts/soak.sh --keys N --seed S, scripts/fuzz.sh TARGET SECONDS.
scripts/soak.sh --jobs 2 --keys 600000 --seed 1
# Each fuzzer for 10 s after the fuzzing build (clang, build-fuzz/).
scripts/fuzz.sh --all 10
tests/window_smoke.sh build/tesro2
tests/window_pointer.sh build/tesro2
tests/window_size.sh build/tesro2
tests/window_run.sh build/tesro2
# The Debian package (build-package/): lintian, the menu entry, the manual
# page, installed with apt, started from the menu, purged without a trace.
tests/package/run.sh
# The page: built with Debian's emscripten, held to the headless editor in
# Debian's chromium and Firefox ESR. Where those packages cannot be had the
# run says so at the end instead of passing as if the page had been tested.
if scripts/ensure_packages.sh emscripten chromium firefox-esr nodejs && command -v npm >/dev/null; then
  scripts/build.sh --web
  tests/web/run.sh
else
  cat >&2 <<'MISSING'
************************************************************************
  The browser page was NOT built or tested: emscripten, chromium,
  firefox-esr, nodejs or npm could not be had. Everything else passed.
************************************************************************
MISSING
  exit 0
fi
echo "All tests passed."
