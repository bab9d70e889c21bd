#!/usr/bin/env bash
# Drives the editor's browser page in Debian's chromium, then in Debian's
# Firefox ESR (over WebDriver BiDi), and holds it to the headless editor:
# the pictures after the same keys in every mode, the saved files, uploads,
# the exit screen, painting with the mouse and a finger, the choice of line
# numbers in NAME.BAS, two tabs by 127.0.0.1 and by a host name over plain
# http; then prints the page's measurements.
# Builds nothing: expects build/tesro2 (scripts/build.sh) and
# build-web/site/ (scripts/build.sh --web). TESSARO_WEB_PICTURE=1 also
# writes docs/web.png. Pictures of any difference go to tests/web/out/BROWSER/.
# TESSARO_BROWSERS="firefox" drives only the browsers it names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
"$repo/scripts/ensure_packages.sh" chromium firefox-esr nodejs
# Either may be moved elsewhere, relative to the repository or absolute.
within_repo() { [[ $1 == /* ]] && echo "$1" || echo "$repo/$1"; }
tesro2=$(within_repo "${TESSARO_TESRO2:-build/tesro2}")
site=$(within_repo "${TESSARO_SITE:-build-web/site}")
[[ -x $tesro2 ]] || { echo "$tesro2 is missing: run scripts/build.sh first" >&2; exit 1; }
[[ -f $site/index.html ]] || { echo "$site/index.html is missing: run scripts/build.sh --web first" >&2; exit 1; }
cd "$here"
# The browser is Debian's; nothing may fetch one of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PLAYWRIGHT_BROWSERS_PATH=0
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
rm -rf out
status=0
for browser in ${TESSARO_BROWSERS:-chromium firefox}; do
  export TESSARO_BROWSER=$browser TESSARO_WEB_OUT=tests/web/out/$browser
  echo "The page in $browser:"
  started=$SECONDS
  node --test --test-concurrency=4 snapshots.test.mjs live.test.mjs files.test.mjs upload.test.mjs exit.test.mjs recovery.test.mjs \
    beside.test.mjs keys_logic.test.mjs pointer_logic.test.mjs pointer.test.mjs pointer_shapes.test.mjs program_form_logic.test.mjs line_numbers.test.mjs \
    tabs.test.mjs one_tab_logic.test.mjs storage_question.test.mjs file_url.test.mjs offline.test.mjs \
    layout.test.mjs serving.test.mjs gif.test.mjs size.test.mjs run_program.test.mjs split.test.mjs || status=1
  # Alone, so that the other tests do not disturb the figures.
  node --test measure.test.mjs || status=1
  echo "The page in $browser took $((SECONDS - started)) s. Its measurements:"
  sed 's/^/  /' "out/$browser/measurements.txt" 2>/dev/null || echo "  (none written)"
done
exit $status
