#!/usr/bin/env bash
# The run of a BASIC program in a real window on a virtual display:
# `tesro2 --run` shows what the program draws while it runs a 10-second
# pause loop, Esc stops the loop and the end line "Break in 40" appears at
# the bottom, a key then closes the window, and standard output has the end
# line. Prints how long the end line took to show after Esc (measured by
# polling the window, so within a dump's time, about a tenth of a second).
# Then the same for a program that only PRINTs: the window shows its text
# screen (640 x 400 in the device's font) while it runs, and Esc stops it.
#
# Usage: tests/window_run.sh [BINARY]   (default build/tesro2)

set -u

fail() {
    echo "window run test: FAIL: $*" >&2
    exit 1
}

binary=${1:-build/tesro2}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$here/lib/editor_window.sh"
in_virtual_display "$binary" "$0" "$@"

printf '10 SCREEN 12\r\n20 LINE (100, 100)-(300, 300), 15, BF\r\n30 T! = TIMER\r\n40 WHILE TIMER - T! < 10: N = N + 1: WEND\r\n50 CLS\r\n' >"$work/LOOP.BAS"
readonly BOX=("white:120,120,280,280")
readonly NO_END_LINE=("black:0,464,200,479")

start_editor "$binary" --run "$work/LOOP.BAS" --scale 1
wait_for 5 "the program's box" "${BOX[@]}"
dump_started=$(date +%s%N)
check --quiet "${NO_END_LINE[@]}" || fail "an end line shows while the program runs"
dump_ms=$((($(date +%s%N) - dump_started) / 1000000))
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
started=$(date +%s%N)
xdotool key Escape
shown=""
for _ in $(seq 100); do
    if ! check --quiet "${NO_END_LINE[@]}"; then
        shown=$(date +%s%N)
        break
    fi
    sleep 0.02
done
[ -n "$shown" ] || fail "no end line within the loop's 10 s after Escape"
echo "window run test: the end line showed $(((shown - started) / 1000000)) ms after Escape (one look at the window takes $dump_ms ms)"
check "${BOX[@]}" >/dev/null || fail "the program's picture went when it was stopped"
xdotool key space
for _ in $(seq 50); do
    alive || break
    sleep 0.1
done
alive && fail "the window was still open 5 s after a key at the end line"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "tesro2 --run exited with status $status: $(head -c 500 "$work/stderr")"
[ "$(cat "$work/stdout")" = "Break in 40" ] || fail "standard output is \"$(head -c 200 "$work/stdout")\", not \"Break in 40\""

# look [--quiet] REGION...: check, in the 640 x 400 picture of the text screen.
look() {
    local quiet=()
    if [ "$1" = --quiet ]; then
        quiet=(--quiet)
        shift
    fi
    # A window that is not shown cannot be dumped: that look fails, quietly.
    xwd -id "$wid" -silent >"$work/window.xwd" 2>/dev/null &&
        python3 "$here/window_smoke_check.py" "${quiet[@]}" "$work/window.xwd" 640 400 "$@"
}

# A line of 40 "─" in white across the first row: the glyph's middle row,
# 7 of its 16, lit from column 0 to 319; the rest of the row is blank.
printf '10 COLOR 15\r\n20 FOR I = 1 TO 40: PRINT CHR$(196);: NEXT\r\n30 T! = TIMER\r\n40 WHILE TIMER - T! < 10: N = N + 1: WEND\r\n' >"$work/TEXT.BAS"
readonly TEXT_LINE=("white:0,7,319,7" "black:0,0,319,5" "black:320,0,639,15")
readonly NO_TEXT_END_LINE=("black:0,384,200,399")

start_editor "$binary" --run "$work/TEXT.BAS" --scale 1
shown=""
for _ in $(seq 25); do
    if look --quiet "${TEXT_LINE[@]}"; then
        shown=1
        break
    fi
    alive || fail "tesro2 --run of a PRINT-only program ended before it showed its text: $(head -c 500 "$work/stderr")"
    sleep 0.2
done
[ -n "$shown" ] || {
    look "${TEXT_LINE[@]}"
    fail "the PRINT-only program's text did not show in the window within 5 s"
}
look --quiet "${NO_TEXT_END_LINE[@]}" || fail "an end line shows while the PRINT-only program runs"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key Escape
shown=""
for _ in $(seq 100); do
    if ! look --quiet "${NO_TEXT_END_LINE[@]}"; then
        shown=1
        break
    fi
    sleep 0.02
done
[ -n "$shown" ] || fail "no end line at the bottom of the text screen within the loop's 10 s after Escape"
look "${TEXT_LINE[@]}" >/dev/null || fail "the program's text went when it was stopped"
xdotool key space
for _ in $(seq 50); do
    alive || break
    sleep 0.1
done
alive && fail "the window of the PRINT-only program was still open 5 s after a key at the end line"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "tesro2 --run of TEXT.BAS exited with status $status: $(head -c 500 "$work/stderr")"
out=$(cat "$work/stdout")
[ "${out##*$'\n'}" = "Break in 40" ] || fail "standard output ends \"$(tail -c 200 "$work/stdout")\", not \"Break in 40\""
echo "window run test: passed"
