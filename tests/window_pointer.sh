#!/usr/bin/env bash
# The pointer in a real window on a virtual display: in each screen mode and
# window size (--scale 1 to 4, full screen from the option and from
# Alt+Enter, windows resized to odd sizes with bars) clicks, drags and right
# clicks, and in two of them drags with Shift, Ctrl and Alt held (the
# pointer's shapes) and the drawing tools' keys, with xdotool on the window pixels that show the last pixel of grid
# cells and the first pixel of the next ones, drags past the picture's and
# the window's edges, saves the shape and compares NAME.BAS and NAME.VGA with
# a headless run of the same steps as key script pointer steps at the
# picture pixels meant. A window pixel one off from the drawing's letter-box
# lands in the neighbouring cell and changes the saved shape.
#
# Usage: tests/window_pointer.sh [BINARY]   (default build/tesro2)

set -u

fail() {
    echo "window pointer test: FAIL: $*" >&2
    exit 1
}

binary=${1:-build/tesro2}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$here/lib/editor_window.sh"
in_virtual_display "$binary" "$0" "$@"
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

# The picture and the grid of a 25 x 25 shape in each mode: width, height,
# the grid's left and top lines and the cell's size, as the editing view lays
# them out (cell x spans left + (x-1)*size .. left + x*size - 1).
mode_geometry() {
    case $1 in
    12) echo "640 480 200 72 14" ;;
    13) echo "320 200 100 30 6" ;;
    8) echo "640 200 200 30 6" ;;
    9) echo "640 350 200 52 11" ;;
    *) fail "no grid geometry for mode $1" ;;
    esac
}

floor_div() {
    local n=$1 d=$2
    if [ "$n" -ge 0 ]; then echo $((n / d)); else echo $((-((-n + d - 1) / d))); fi
}

# The letter-box of a window of the given size: the largest centred 4:3 box.
set_box() {
    local w=$1 h=$2
    if [ $((w * 3)) -ge $((h * 4)) ]; then
        box_h=$h box_w=$((h * 4 / 3))
    else
        box_w=$w box_h=$((w * 3 / 4))
    fi
    box_x=$(((w - box_w) / 2)) box_y=$(((h - box_h) / 2))
}

# last_shown PIXEL BOX_START BOX_SIZE PICTURE_SIZE: the last window pixel that
# shows the picture pixel (window pixel d shows floor((d - start) * picture /
# size)).
last_shown() { echo $(($2 + (($1 + 1) * $3 + $4 - 1) / $4 - 1)); }
# picture_at WINDOW_PIXEL BOX_START BOX_SIZE PICTURE_SIZE
picture_at() { floor_div $((($1 - $2) * $4)) "$3"; }

# The window's steps as "action wx wy" and the key script's pointer steps
# for them are built side by side.
steps=()
script=""
# step ACTION WX WY [MODIFIERS]: ACTION is press, release, rightpress,
# rightrelease or move; MODIFIERS (say Ctrl+Shift+) are held over it, as the
# pointer's shapes take them.
step() {
    local px py
    px=$(picture_at "$2" "$box_x" "$box_w" "$pic_w")
    py=$(picture_at "$3" "$box_y" "$box_h" "$pic_h")
    steps+=("$1 $2 $3 ${4:-}")
    script+="${4:-}$1:$px,$py "
}
# drag_shape MODIFIERS FROM_X FROM_Y TO_X TO_Y: a drag from the last pixel of
# one cell to the last pixel of another with the modifiers held throughout.
drag_shape() {
    local fx fy tx ty
    fx=$(cell_last_x "$2") fy=$(cell_last_y "$3") tx=$(cell_last_x "$4") ty=$(cell_last_y "$5")
    step move "$fx" "$fy" "$1"
    step press "$fx" "$fy" "$1"
    step move $(((fx + tx) / 2)) $(((fy + ty) / 2)) "$1"
    step move "$tx" "$ty" "$1"
    step release "$tx" "$ty" "$1"
}
# The window pixel showing the last (bottom-right) pixel of cell (x, y), and
# the one after it each way, which shows the first pixel of cell (x+1, y+1).
cell_last_x() { last_shown $((grid_left + $1 * cell - 1)) "$box_x" "$box_w" "$pic_w"; }
cell_last_y() { last_shown $((grid_top + $1 * cell - 1)) "$box_y" "$box_h" "$pic_h"; }

plan_gestures() {
    local wx wy
    steps=()
    script=""
    # A click on the last pixel of cell (3, 2), one on the first of (4, 3).
    wx=$(cell_last_x 3) wy=$(cell_last_y 2)
    step move "$wx" "$wy"
    step press "$wx" "$wy"
    step release "$wx" "$wy"
    step move $((wx + 1)) $((wy + 1))
    step press $((wx + 1)) $((wy + 1))
    step release $((wx + 1)) $((wy + 1))
    # A drag from the last pixel of (6, 6) along to (14, 6), down to the
    # first pixel of (15, 12) and on to (8, 14).
    step move "$(cell_last_x 6)" "$(cell_last_y 6)"
    step press "$(cell_last_x 6)" "$(cell_last_y 6)"
    step move "$(cell_last_x 14)" "$(cell_last_y 6)"
    step move $(($(cell_last_x 14) + 1)) $(($(cell_last_y 11) + 1))
    step move "$(cell_last_x 8)" "$(cell_last_y 14)"
    step release "$(cell_last_x 8)" "$(cell_last_y 14)"
    # A right click on the last pixel of (10, 6) and on the first of (12, 7),
    # which the drag painted, and a right drag up through column 15.
    step move "$(cell_last_x 10)" "$(cell_last_y 6)"
    step rightpress "$(cell_last_x 10)" "$(cell_last_y 6)"
    step rightrelease "$(cell_last_x 10)" "$(cell_last_y 6)"
    step move $(($(cell_last_x 11) + 1)) $(($(cell_last_y 6) + 1))
    step rightpress $(($(cell_last_x 11) + 1)) $(($(cell_last_y 6) + 1))
    step rightrelease $(($(cell_last_x 11) + 1)) $(($(cell_last_y 6) + 1))
    step move "$(cell_last_x 15)" "$(cell_last_y 11)"
    step rightpress "$(cell_last_x 15)" "$(cell_last_y 11)"
    step move "$(cell_last_x 15)" "$(cell_last_y 8)"
    step rightrelease "$(cell_last_x 15)" "$(cell_last_y 8)"
    # A drag from (3, 20) to the window's left edge, off the grid and on a
    # bar where there is one, and back over column 1 to (2, 24).
    step move "$(cell_last_x 3)" "$(cell_last_y 20)"
    step press "$(cell_last_x 3)" "$(cell_last_y 20)"
    step move 0 "$(cell_last_y 22)"
    step move "$(cell_last_x 2)" "$(cell_last_y 24)"
    step release "$(cell_last_x 2)" "$(cell_last_y 24)"
    # A drag from (18, 10) out of the window past its right edge, let go
    # there: positions the window sees only while a button is held. The
    # slope of the line, and so the cells it paints in columns 18 to 25,
    # tells where the pointer went. The pointer stays on the display, so a
    # window that reaches its right edge gets its own last column.
    local past=$((win_w + 40))
    [ $((win_x + past)) -lt "$display_w" ] || past=$((display_w - 1 - win_x))
    step move "$(cell_last_x 18)" "$(cell_last_y 10)"
    step press "$(cell_last_x 18)" "$(cell_last_y 10)"
    step move "$past" "$(cell_last_y 24)"
    step release "$past" "$(cell_last_y 24)"
    [ "$with_shapes" = 1 ] || return 0
    # The pointer's shapes: a line, a rectangle, an ellipse and the filled
    # ones, each from the modifiers held, over cells the strokes left.
    drag_shape Shift+ 2 2 23 9
    drag_shape Ctrl+ 4 15 12 23
    drag_shape Ctrl+Shift+ 14 14 24 22
    drag_shape Ctrl+Alt+ 20 2 24 5
    drag_shape Ctrl+Shift+Alt+ 5 8 11 12
}

# xdotool's names of the modifiers a step holds.
held_keys() {
    local mods=$1 keys=()
    case $mods in *Shift+*) keys+=(shift) ;; esac
    case $mods in *Ctrl+*) keys+=(ctrl) ;; esac
    case $mods in *Alt+*) keys+=(alt) ;; esac
    echo "${keys[@]}"
}

# Plays the steps on the window: xdotool positions are the screen's, the
# window's corner added.
play_gestures() {
    local action wx wy sx sy
    local s
    local mods held=""
    for s in "${steps[@]}"; do
        read -r action wx wy mods <<<"$s"
        sx=$((win_x + wx)) sy=$((win_y + wy))
        # The modifiers go down before the first step that holds them and
        # up after the last.
        if [ "$(held_keys "${mods:-}")" != "$held" ]; then
            local k
            for k in $held; do xdotool keyup "$k"; done
            held=$(held_keys "${mods:-}")
            for k in $held; do xdotool keydown "$k"; done
        fi
        case $action in
        move) xdotool mousemove "$sx" "$sy" ;;
        press) xdotool mousemove "$sx" "$sy" mousedown 1 ;;
        release) xdotool mousemove "$sx" "$sy" mouseup 1 ;;
        rightpress) xdotool mousemove "$sx" "$sy" mousedown 3 ;;
        rightrelease) xdotool mousemove "$sx" "$sy" mouseup 3 ;;
        esac
    done
    for k in $held; do xdotool keyup "$k"; done
}

window_corner() {
    xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: *\([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}

# check_mode REGION...: the window's picture, as check does for mode 12.
check_mode() {
    xwd -id "$wid" -silent >"$work/window.xwd" &&
        python3 "$EDITOR_WINDOW_LIB/../window_smoke_check.py" --quiet "$work/window.xwd" "$pic_w" "$pic_h" "$@"
}

# wait_for_grid SECONDS: the grid's first and last lines where this mode has
# them, drawn in the window at its present size.
wait_for_grid() {
    local far=$((25 * cell))
    local lines=("lit:$grid_left,$grid_top,$((grid_left + cell)),$grid_top"
        "lit:$grid_left,$grid_top,$grid_left,$((grid_top + cell))"
        "lit:$((grid_left + far)),$grid_top,$((grid_left + far)),$((grid_top + far))"
        "black:$((grid_left + 1)),$((grid_top + 1)),$((grid_left + cell - 1)),$((grid_top + cell - 1))")
    for _ in $(seq $(($1 * 10))); do
        check_mode "${lines[@]}" && return 0
        alive || fail "$label: the editor ended before it showed the grid: $(head -c 500 "$work/stderr")"
        sleep 0.1
    done
    fail "$label: the grid of mode $mode did not show within $1 s (window $(window_size))"
}

# run_case LABEL MODE HOW SIZE ARGS...: HOW is window, alt-enter or
# resize=WxH; SIZE is the window's size it comes to.
run_case() {
    label=$1 mode=$2
    local how=$3 expected=$4
    shift 4
    local t0
    t0=$(date +%s.%N)
    read -r pic_w pic_h grid_left grid_top cell <<<"$(mode_geometry "$mode")"
    local shapes="$work/$label"
    mkdir -p "$shapes/window" "$shapes/headless"

    start_editor "$binary" --no-title --dir "$shapes/window" "$@" "$mode"
    xdotool windowfocus --sync "$wid" || fail "$label: could not give the window the keyboard focus"
    case $how in
    alt-enter) xdotool key alt+Return ;;
    resize=*)
        # From the display's corner, so that the whole window is on it: what
        # lies off the display can neither be dumped nor clicked.
        local size=${how#resize=}
        { xdotool windowmove --sync "$wid" 0 0 && xdotool windowsize --sync "$wid" "${size%x*}" "${size#*x}"; } ||
            fail "$label: could not move and resize the window to $size"
        ;;
    esac
    local geometry
    for _ in $(seq 50); do
        geometry=$(window_size)
        [ "$geometry" = "$expected" ] && break
        sleep 0.1
    done
    [ "$geometry" = "$expected" ] || fail "$label: the window is $geometry, not $expected"
    wait_for_grid 10
    win_w=${geometry%x*} win_h=${geometry#*x}
    read -r win_x win_y <<<"$(window_corner)"
    set_box "$win_w" "$win_h"

    plan_gestures
    play_gestures
    # With the shapes, the tools' keys too: a mark, an ellipse, a fill, a
    # replaced colour, mirrored drawing, as the same keys headless.
    if [ "$with_shapes" = 1 ]; then
        xdotool key --delay 100 k Left Left Left Up Up o f w Return Down Down Return w u Return
        script+="K Left Left Left Up Up O F W Enter Down Down Enter W U Enter "
    fi
    xdotool key --delay 100 s Return
    xdotool type --delay 50 PTR
    xdotool key Return
    for _ in $(seq 50); do
        [ -f "$shapes/window/PTR.VGA" ] && break
        alive || fail "$label: the editor ended before it saved: $(head -c 500 "$work/stderr")"
        sleep 0.1
    done
    [ -f "$shapes/window/PTR.VGA" ] || fail "$label: no PTR.VGA 5 s after S, the name and Enter"
    quit_editor

    printf '%s\n' "${script}S Enter \"PTR\" Enter" >"$shapes/steps.keys"
    "$binary" --headless --no-title --keys "$shapes/steps.keys" --dir "$shapes/headless" "$mode" \
        >"$work/headless.out" 2>"$work/headless.err" ||
        fail "$label: the headless run failed: $(head -c 500 "$work/headless.err")"
    local file
    for file in PTR.BAS PTR.VGA; do
        cmp -s "$shapes/window/$file" "$shapes/headless/$file" ||
            fail "$label: $file from the window differs from the headless run of: $(cat "$shapes/steps.keys") (window $geometry at $win_x,$win_y, picture box ${box_w}x${box_h} at $box_x,$box_y)"
    done
    # Nothing painted at all would make the comparison pass for any mapping.
    mkdir -p "$shapes/empty"
    "$binary" --headless --no-title --keys "$work/save.keys" --dir "$shapes/empty" "$mode" >/dev/null 2>&1 ||
        fail "$label: the headless save of an empty grid failed"
    cmp -s "$shapes/headless/PTR.VGA" "$shapes/empty/PTR.VGA" &&
        fail "$label: the steps painted nothing in the headless run"
    echo "$label: window $geometry, picture ${box_w}x${box_h} at ($box_x, $box_y): same shape as headless ($(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}') s)"
}

readonly display_w=${VIRTUAL_DISPLAY_SIZE%x*}
# The save alone, for an untouched grid.
printf 'S Enter "PTR" Enter\n' >"$work/save.keys"

with_shapes=0
run_case mode12-scale1 12 window 640x480 --scale 1
run_case mode13-scale1 13 window 320x240 --scale 1
run_case mode13-scale2 13 window 640x480 --scale 2
run_case mode13-scale3 13 window 960x720 --scale 3
# 1280 x 960 is more than the display: the window is shrunk to fit it.
run_case mode13-scale4 13 window "$VIRTUAL_DISPLAY_SIZE" --scale 4
run_case mode9-scale1 9 window 640x480 --scale 1
run_case mode12-fullscreen 12 window "$VIRTUAL_DISPLAY_SIZE" --scale 1 --fullscreen
run_case mode8-alt-enter 8 alt-enter "$VIRTUAL_DISPLAY_SIZE" --scale 1
# Bars left and right, then above and below, at sizes no scale gives.
run_case mode12-resized 12 resize=1001x700 1001x700 --scale 1
run_case mode8-resized 8 resize=701x600 701x600 --scale 1
run_case mode13-resized 13 resize=333x250 333x250 --scale 2
# The pointer's shapes and the drawing tools' keys, at two scales.
with_shapes=1
run_case mode12-shapes 12 window 640x480 --scale 1
run_case mode13-shapes-resized 13 resize=701x600 701x600 --scale 2

echo "window pointer test: ok"
