#!/usr/bin/env bash
# Measures what the editor costs while it sits idle in its window with the
# cursor blinking, or on the title screen with its sparks flying when the
# arguments lack --no-title: CPU time as a share of one core, and peak
# resident memory.
# The goals are about 2 % of a core and about 10 MB; the window smoke test
# only guards against far worse (a loop that never waits).
#
# It starts the editor on a virtual display of its own (xvfb-run, 1024 x 768,
# no window manager), waits for the editing view (or the title's filled
# logo), lets it idle for the given
# time without a key and prints one line of figures. It fails only when the
# measurement itself cannot be made; the figures are for reading.
#
# Usage: scripts/bench_idle.sh [--seconds N] [BINARY [EDITOR ARGUMENTS...]]
#   BINARY defaults to build/tesro2 and the arguments to --scale 1 --no-title.
# Example: scripts/bench_idle.sh --seconds 30 build/tesro2 --scale 2 --no-title
#          scripts/bench_idle.sh build/tesro2 --scale 1     (the title screen)
# Needs the Debian packages xvfb, xauth, xdotool, x11-apps and python3.

set -u

fail() {
    echo "bench_idle: $*" >&2
    exit 1
}

seconds=10
if [ "${1:-}" = --seconds ]; then
    seconds=${2:-}
    shift 2 || fail "--seconds needs a number"
fi
[[ $seconds =~ ^[1-9][0-9]*$ ]] || fail "--seconds needs a whole number of seconds, not '$seconds'"
binary=${1:-build/tesro2}
[ $# -gt 0 ] && shift
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--scale 1 --no-title)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$root/tests/lib/editor_window.sh"
in_virtual_display "$binary" "$0" --seconds "$seconds" "$binary" "${args[@]}"

start_editor "$binary" "${args[@]}"
# Idle starts once the editing view is up, wherever the window puts it; or,
# on the title screen, once the logo is filled and the sparks fly.
case " ${args[*]} " in
*" --no-title "*) wait_for 10 "the editing view" "${GRID_SHOWN[@]}" ;;
*) wait_for 10 "the title screen" "lit:95,110,110,195" "lit:170,110,185,195" "lit:370,110,385,195" ;;
esac
sleep 1  # let the first full paint and whatever start-up work settle
measure_idle "$seconds"

awk -v cpu="$cpu_percent" -v seconds="$seconds" -v peak="$peak_kb" -v rss="$rss_kb" -v args="${args[*]}" 'BEGIN {
        printf "idle %d s (%s): CPU %.2f %% of one core (goal about 2 %%), peak resident %.1f MB (goal about 10 MB), resident now %.1f MB\n",
            seconds, args, cpu, peak / 1024, rss / 1024
    }'
