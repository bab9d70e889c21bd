#!/usr/bin/env bash
# Measures what the editor costs while it sits idle in its window with the
# cursor blinking: CPU time as a share of one core, and peak resident memory.
# The goals are about 2 % of a core and about 10 MB; the window smoke test
# only guards against far worse (a loop that never waits).
#
# It starts the editor on a virtual display of its own (xvfb-run, 1024 x 768,
# no window manager), waits for the editing view, lets it idle for the given
# time without a key and prints one line of figures. It fails only when the
# measurement itself cannot be made; the figures are for reading.
#
# Usage: scripts/bench_idle.sh [--seconds N] [BINARY [EDITOR ARGUMENTS...]]
#   BINARY defaults to build/tesro2 and the arguments to --scale 1.
# Example: scripts/bench_idle.sh --seconds 30 build/tesro2 --scale 2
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
[ ${#args[@]} -gt 0 ] || args=(--scale 1)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ -z "${TESSARO_BENCH_INSIDE:-}" ]; then
    for tool in xvfb-run xdotool xwd python3 setsid; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xdotool, x11-apps, python3)"
    done
    [ -x "$binary" ] || fail "no executable at $binary (build it first: scripts/build.sh tesro2)"
    binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
    # The display, the editor and this script in one process group, ended together.
    setsid xvfb-run -a -s "-screen 0 1024x768x24" env TESSARO_BENCH_INSIDE=1 \
        bash "$0" --seconds "$seconds" "$binary" "${args[@]}" </dev/null &
    group=$!
    trap 'kill -TERM -- "-$group" 2>/dev/null' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    wait "$group"
    exit $?
fi

work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        sleep 0.5
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

alive() { kill -0 "$pid" 2>/dev/null; }

"$binary" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Tessaro$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no editor window within 10 s: $(head -c 500 "$work/stderr")"

# Idle starts once the editing view is up: the first grid cell framed by its
# lines (framebuffer pixels of mode 12, wherever the window puts them).
shown=""
for _ in $(seq 50); do
    if xwd -id "$wid" -silent >"$work/window.xwd" &&
        python3 "$root/tests/window_smoke_check.py" --quiet "$work/window.xwd" 640 480 \
            "lit:200,72,214,72" "lit:200,72,200,86"; then
        shown=yes
        break
    fi
    alive || fail "the editor ended before the editing view: $(head -c 500 "$work/stderr")"
    sleep 0.2
done
[ -n "$shown" ] || fail "the editing view did not appear within 10 s"
sleep 1  # let the first full paint and whatever start-up work settle

cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
alive || fail "the editor ended while idle: $(head -c 500 "$work/stderr")"
end_ticks=$(cpu_ticks)
end_time=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")

awk -v t0="$start_ticks" -v t1="$end_ticks" -v s0="$start_time" -v s1="$end_time" -v hz="$ticks_per_second" \
    -v peak="$peak_kb" -v rss="$rss_kb" -v args="${args[*]}" 'BEGIN {
        printf "idle %.1f s (%s): CPU %.2f %% of one core (goal about 2 %%), peak resident %.1f MB (goal about 10 MB), resident now %.1f MB\n",
            s1 - s0, args, (t1 - t0) / hz / (s1 - s0) * 100, peak / 1024, rss / 1024
    }'
