#!/usr/bin/env bash
# Measures how long keys typed after a burst of full-screen toggles take to
# reach the editor: the editor waits in its editing view on a virtual display
# without a window manager, gets COUNT Alt+Enter presses as fast as xdotool
# sends them and then Return Right Right, and the time is taken until those
# three keys have painted their cells. An even COUNT ends in the window as it
# was, which is checked too. The figures are for reading; the script fails
# only when the measurement cannot be made.
#
# Usage: scripts/bench_fullscreen_burst.sh [--count COUNT] [BINARY]
#   COUNT defaults to 200, BINARY to build/tesro2.
# Needs the Debian packages xvfb, xauth, xdotool, x11-apps and python3.

set -u

fail() {
    echo "bench_fullscreen_burst: $*" >&2
    exit 1
}

count=200
if [ "${1:-}" = --count ]; then
    count=${2:-}
    shift 2 || fail "--count needs a number"
fi
[[ $count =~ ^[1-9][0-9]*$ ]] || fail "--count needs a whole number, not '$count'"
binary=${1:-build/tesro2}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$root/tests/lib/editor_window.sh"
in_virtual_display "$binary" "$0" --count "$count" "$binary"

readonly LIMIT_SECONDS=120
# Cells (1,1) to (3,1) of the 25 x 25 grid in mode 12, inside their grid lines.
readonly PAINTED=("white:201,73,213,85" "white:215,73,227,85" "white:229,73,241,85")

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b - a}'; }

start_editor "$binary" --scale 1 --no-title
wait_for 10 "the editing view" "${GRID_SHOWN[@]}"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"

t0=$(now)
# A few milliseconds apart: closer presses are taken for the key's own
# repeat, which toggles nothing.
xdotool key --delay 6 --repeat "$count" --repeat-delay 6 alt+Return
xdotool key --delay 20 Return Right Right
t1=$(now)
painted=""
while [ "$(since "$t0" "$(now)" | cut -d. -f1)" -lt "$LIMIT_SECONDS" ]; do
    if check --quiet "${PAINTED[@]}"; then
        painted=$(now)
        break
    fi
    alive || fail "the editor ended during the burst: $(head -c 500 "$work/stderr")"
    sleep 0.02
done
[ -n "$painted" ] || fail "the keys after the burst had no effect within $LIMIT_SECONDS s"
geometry=$(window_size)
echo "$count Alt+Enter then Return Right Right: sent in $(since "$t0" "$t1") s;" \
    "the keys took effect $(since "$t1" "$painted") s after the last was sent" \
    "($(since "$t0" "$painted") s after the burst began); window now $geometry"
