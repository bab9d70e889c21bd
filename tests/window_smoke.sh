#!/usr/bin/env bash
# Smoke test of the editor in a real window on a virtual display: plays the
# title screen up to its sparks and leaves it with Return, paints three
# cells with the keyboard, checks the window's pixels, measures what an idle
# editor costs while its cursor blinks, goes full screen and back with
# Alt+Enter, once and in a burst, and quits through the question. A second
# run starts full screen. The virtual display has no window manager, so the
# editor itself makes its window cover the display for full screen; the
# whole picture must show in it.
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
# shellcheck source=tests/lib/editor_window.sh
. "$here/lib/editor_window.sh"
in_virtual_display "$binary" "$0" "$@"

# Cell (x, y) of the 25 x 25 grid in mode 12 runs from ((x-1)*14+200, (y-1)*14+72)
# to (x*14+200, y*14+72) on the grid lines; the pixels inside are the paint.
interior() {
    local x=$1 y=$2
    echo "$(((x - 1) * 14 + 201)),$(((y - 1) * 14 + 73)),$((x * 14 + 199)),$((y * 14 + 71))"
}
# The first cell framed by grid lines and still empty.
readonly GRID_EMPTY=("${GRID_SHOWN[@]}" "black:$(interior 1 1)")
# The parts of the screen that lie furthest from its top-left corner: the
# grid's right and bottom lines, the bottom edge of the frame of the box in
# the bottom-left corner (the screen's last row) and the empty corner right
# of the grid and below it. A picture drawn larger than the window shows
# none of them where they belong.
readonly WHOLE_PICTURE=("lit:550,72,550,422" "lit:200,422,550,422" "lit:0,479,178,479" "black:551,423,639,479")

start_editor "$binary" --scale 1
geometry=$(window_size)
[ "$geometry" = "640x480" ] || fail "with --scale 1 the window is $geometry, not 640x480"

# The title comes first: once its logo is filled, Return goes on to editing.
readonly TITLE_SHOWN=("lit:95,110,110,195" "lit:170,110,185,195" "lit:370,110,385,195")
wait_for 10 "the title" "${TITLE_SHOWN[@]}"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key Return

# Keys go in only once the editing view is up.
wait_for 10 "the grid" "${GRID_EMPTY[@]}"
check "${WHOLE_PICTURE[@]}" >/dev/null || fail "the window does not show the whole editing screen"

xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key --delay 100 Return Right Right
sleep 1
alive || fail "the editor ended after Return Right Right: $(head -c 500 "$work/stderr")"

readonly PAINTED=("white:$(interior 1 1)" "white:$(interior 2 1)" "white:$(interior 3 1)" "black:$(interior 4 1)")
check "${PAINTED[@]}" ||
    fail "Return Right Right did not paint cells (1,1) to (3,1) white and leave (4,1) black"

# Alt with a letter or a digit is a key of its own that nothing is bound to:
# not the mirror (X), the grid question (G) or buffer 3. Had any of them
# acted, the Right after them would not paint cell (4,1) beside the others.
xdotool key --delay 100 alt+x alt+g alt+3 Right
sleep 1
readonly PAINTED_AFTER_ALT=("white:$(interior 1 1)" "white:$(interior 2 1)" "white:$(interior 3 1)"
    "white:$(interior 4 1)" "black:$(interior 5 1)")
check "${PAINTED_AFTER_ALT[@]}" || fail "Alt+X Alt+G Alt+3 acted, or Right after them did not paint cell (4,1)"

# Idle: the editor polls the keyboard and blinks the cursor, nothing else.
measure_idle "$IDLE_SECONDS"
echo "idle with the cursor blinking: CPU ${cpu_percent} % of one core over ${IDLE_SECONDS} s (limit ${CPU_LIMIT_PERCENT} %), RSS $((rss_kb / 1024)).$(((rss_kb % 1024) * 10 / 1024)) MB (${rss_kb} kB)"
awk -v c="$cpu_percent" -v lim="$CPU_LIMIT_PERCENT" 'BEGIN {exit !(c < lim)}' ||
    fail "idle CPU ${cpu_percent} % is not under ${CPU_LIMIT_PERCENT} %: does the editor wait between frames?"
[ "$rss_kb" -lt "$RSS_LIMIT_KB" ] || fail "resident memory ${rss_kb} kB is not under ${RSS_LIMIT_KB} kB"

# Alt+Enter: full screen, the window covering the display.
xdotool key alt+Return
sleep 1
wait_for 5 "the whole picture in full screen" "${WHOLE_PICTURE[@]}" "${PAINTED_AFTER_ALT[@]}"
geometry=$(window_size)
[ "$geometry" = "$VIRTUAL_DISPLAY_SIZE" ] || fail "in full screen the window is $geometry, not $VIRTUAL_DISPLAY_SIZE"
echo "full screen: window $geometry, whole picture shown"
# Alt+Enter again: back to the window as it was.
xdotool key alt+Return
sleep 1
wait_for 5 "the whole picture after leaving full screen" "${WHOLE_PICTURE[@]}" "${PAINTED_AFTER_ALT[@]}"
geometry=$(window_size)
[ "$geometry" = "640x480" ] || fail "after leaving full screen the window is $geometry, not 640x480"

# A burst of an even number of presses ends in the window as it was, and the
# key typed after it is handled. The presses are a few milliseconds apart,
# as closer ones are taken for the key's own repeat, which toggles nothing.
xdotool key --delay 6 --repeat 20 --repeat-delay 6 alt+Return
xdotool key Right
wait_for 5 "cell (5,1) painted after a burst of Alt+Enter" "${WHOLE_PICTURE[@]}" "white:$(interior 1 1)" \
    "white:$(interior 2 1)" "white:$(interior 3 1)" "white:$(interior 4 1)" "white:$(interior 5 1)"
geometry=$(window_size)
[ "$geometry" = "640x480" ] || fail "after 20 presses of Alt+Enter the window is $geometry, not 640x480"

quit_editor

# Started full screen without the title: the editing view shows whole at once.
start_editor "$binary" --scale 1 --fullscreen --no-title
wait_for 10 "the grid in full screen" "${GRID_EMPTY[@]}" "${WHOLE_PICTURE[@]}"
geometry=$(window_size)
[ "$geometry" = "$VIRTUAL_DISPLAY_SIZE" ] || fail "started full screen, the window is $geometry, not $VIRTUAL_DISPLAY_SIZE"
echo "started full screen: window $geometry, whole picture shown"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
quit_editor

echo "window smoke test: ok"
