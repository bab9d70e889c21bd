#!/usr/bin/env bash
# Smoke test of the editor in a real window on a virtual display: paints three
# cells with the keyboard, checks the window's pixels, measures what an idle
# editor costs while its cursor blinks, goes full screen and back with
# Alt+Enter, and quits through the question. A second run starts full screen.
# The virtual display has no window manager, so full screen leaves the window
# as it is; the whole picture must show in it all the same.
#
# Usage: tests/window_smoke.sh [BINARY]   (default build/tesro2)

set -u

# A guard against a loop that never waits (which shows as about 100 %), with
# room for a loaded two-core machine. The goal of about 2 % is measured by
# scripts/bench_idle.sh, not asserted here.
readonly CPU_LIMIT_PERCENT=25
readonly RSS_LIMIT_KB=$((30 * 1024))
readonly IDLE_SECONDS=10

fail() {
    echo "window smoke test: FAIL: $*" >&2
    exit 1
}

binary=${1:-build/tesro2}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The test runs on its own virtual display: this script starts itself again
# inside xvfb-run, in a process group of its own, so that whatever ends this
# script can end the display, the editor and the inner script together.
if [ -z "${TESSARO_SMOKE_INSIDE:-}" ]; then
    for tool in xvfb-run xdotool xwd python3 setsid; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xdotool, x11-apps, python3)"
    done
    [ -x "$binary" ] || fail "no executable at $binary (build it first)"
    binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
    setsid xvfb-run -a -s "-screen 0 1024x768x24" env TESSARO_SMOKE_INSIDE=1 bash "$0" "$binary" </dev/null &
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
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

alive() { kill -0 "$pid" 2>/dev/null; }

# start_editor ARGS...: starts the editor and sets pid and wid.
start_editor() {
    "$binary" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    wid=$(timeout 10 xdotool search --sync --name '^Tessaro$' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        alive || fail "the editor ended before it showed a window: $(head -c 500 "$work/stderr")"
        fail "no window titled Tessaro appeared within 10 s"
    fi
}

window_size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: *//p'; }

# Cell (x, y) of the 25 x 25 grid in mode 12 runs from ((x-1)*14+200, (y-1)*14+72)
# to (x*14+200, y*14+72) on the grid lines; the pixels inside are the paint.
interior() {
    local x=$1 y=$2
    echo "$(((x - 1) * 14 + 201)),$(((y - 1) * 14 + 73)),$((x * 14 + 199)),$((y * 14 + 71))"
}
# check [--quiet] REGION...: dumps the window and checks the regions' colours.
check() {
    local quiet=()
    if [ "$1" = --quiet ]; then
        quiet=(--quiet)
        shift
    fi
    xwd -id "$wid" -silent >"$work/window.xwd" &&
        python3 "$here/window_smoke_check.py" "${quiet[@]}" "$work/window.xwd" 640 480 "$@"
}
# wait_for SECONDS WHAT REGION...: waits until the window shows the regions.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq $((seconds * 5))); do
        check --quiet "$@" && return 0
        alive || fail "the editor ended before it showed $what: $(head -c 500 "$work/stderr")"
        sleep 0.2
    done
    check "$@"
    fail "$what did not show within $seconds s (window $(window_size))"
}

# The first cell framed by grid lines and still empty: the editing view is up.
readonly GRID_SHOWN=("lit:200,72,214,72" "lit:200,72,200,86" "black:$(interior 1 1)")
# The parts of the screen that lie furthest from its top-left corner: the
# grid's right and bottom lines, the bottom edge of the frame of the box in
# the bottom-left corner (the screen's last row) and the empty corner right
# of the grid and below it. A picture drawn larger than the window shows
# none of them where they belong.
readonly WHOLE_PICTURE=("lit:550,72,550,422" "lit:200,422,550,422" "lit:0,479,178,479" "black:551,423,639,479")

# quit_editor: Esc asks "QUIT to DOS ?"; Enter answers Ok.
quit_editor() {
    xdotool key --delay 300 Escape Return
    for _ in $(seq 50); do
        alive || break
        sleep 0.1
    done
    alive && fail "the editor was still running 5 s after Escape Return"
    wait "$pid"
    local status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the editor exited with status $status: $(head -c 500 "$work/stderr")"
    grep -q "This TESRO is used" "$work/stdout" || fail "the exit screen on standard output lacks \"This TESRO is used\""
}

start_editor --scale 1
geometry=$(window_size)
[ "$geometry" = "640x480" ] || fail "with --scale 1 the window is $geometry, not 640x480"

# Keys go in only once the editing view is up.
wait_for 10 "the grid" "${GRID_SHOWN[@]}"
check "${WHOLE_PICTURE[@]}" >/dev/null || fail "the window does not show the whole editing screen"

xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key --delay 100 Return Right Right
sleep 1
alive || fail "the editor ended after Return Right Right: $(head -c 500 "$work/stderr")"

readonly PAINTED=("white:$(interior 1 1)" "white:$(interior 2 1)" "white:$(interior 3 1)" "black:$(interior 4 1)")
check "${PAINTED[@]}" ||
    fail "Return Right Right did not paint cells (1,1) to (3,1) white and leave (4,1) black"

# Idle: the editor polls the keyboard and blinks the cursor, nothing else.
ticks=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
start_ticks=$(cpu_ticks)
start_time=$(date +%s.%N)
sleep "$IDLE_SECONDS"
alive || fail "the editor ended while idle: $(head -c 500 "$work/stderr")"
end_ticks=$(cpu_ticks)
end_time=$(date +%s.%N)
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
cpu_percent=$(awk -v t0="$start_ticks" -v t1="$end_ticks" -v s0="$start_time" -v s1="$end_time" -v hz="$ticks" \
    'BEGIN {printf "%.2f", (t1 - t0) / hz / (s1 - s0) * 100}')
echo "idle with the cursor blinking: CPU ${cpu_percent} % of one core over ${IDLE_SECONDS} s (limit ${CPU_LIMIT_PERCENT} %), RSS $((rss_kb / 1024)).$(((rss_kb % 1024) * 10 / 1024)) MB (${rss_kb} kB)"
awk -v c="$cpu_percent" -v lim="$CPU_LIMIT_PERCENT" 'BEGIN {exit !(c < lim)}' ||
    fail "idle CPU ${cpu_percent} % is not under ${CPU_LIMIT_PERCENT} %: does the editor wait between frames?"
[ "$rss_kb" -lt "$RSS_LIMIT_KB" ] || fail "resident memory ${rss_kb} kB is not under ${RSS_LIMIT_KB} kB"

# Alt+Enter: full screen, as far as the display goes along with it.
xdotool key alt+Return
sleep 1
wait_for 5 "the whole picture in full screen" "${WHOLE_PICTURE[@]}" "${PAINTED[@]}"
echo "full screen: window $(window_size), whole picture shown"
# Alt+Enter again: back to the window as it was.
xdotool key alt+Return
sleep 1
wait_for 5 "the whole picture after leaving full screen" "${WHOLE_PICTURE[@]}" "${PAINTED[@]}"
geometry=$(window_size)
[ "$geometry" = "640x480" ] || fail "after leaving full screen the window is $geometry, not 640x480"

quit_editor

# Started full screen: the editing view shows whole at once.
start_editor --scale 1 --fullscreen
wait_for 10 "the grid in full screen" "${GRID_SHOWN[@]}" "${WHOLE_PICTURE[@]}"
echo "started full screen: window $(window_size), whole picture shown"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
quit_editor

echo "window smoke test: ok"
