#!/usr/bin/env bash
# The first window's size and title on virtual displays of three sizes
# (640 x 480, 1920 x 1080, 3840 x 2160): without --scale the window takes
# the largest whole scale of the mode's 4:3 picture that fits within two
# thirds of the display, at least 1; --scale wins; and the title names the
# folder of --documents, the home folder written as ~.
#
# Usage: tests/window_size.sh [BINARY]   (default build/tesro2)

set -u

fail() {
    echo "window size test: FAIL${EDITOR_WINDOW_SCREEN:+ (screen $EDITOR_WINDOW_SCREEN)}: $*" >&2
    exit 1
}

binary=${1:-build/tesro2}
if [ -z "${EDITOR_WINDOW_SCREEN:-}" ]; then
    for screen in 640x480 1920x1080 3840x2160; do
        EDITOR_WINDOW_SCREEN=$screen bash "$0" "$binary" || exit 1
    done
    echo "window size test: ok"
    exit 0
fi
export EDITOR_WINDOW_SCREEN
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$here/lib/editor_window.sh"
in_virtual_display "$binary" "$0" "$@"

# expect_size SIZE ARGS...: the editor started with ARGS opens a window of SIZE.
expect_size() {
    local want=$1 got
    shift
    start_editor "$binary" "$@"
    got=$(window_size)
    stop_editor
    pid=""
    [ "$got" = "$want" ] || fail "tesro2 $* opened a window of $got, not $want"
    echo "screen $VIRTUAL_DISPLAY_SIZE, tesro2 $*: $got"
}

# Mode 12 is 640 pixels wide, mode 13 320, both shown at 4:3.
case $VIRTUAL_DISPLAY_SIZE in
640x480)
    expect_size 640x480 --no-title 12
    expect_size 320x240 --no-title 13
    # Larger than the display: shrunk to fit it.
    expect_size 640x480 --no-title --scale 2 12
    ;;
1920x1080)
    expect_size 640x480 --no-title 12
    expect_size 960x720 --no-title 13
    expect_size 320x240 --no-title --scale 1 13
    expect_size 1280x960 --no-title --scale 2 12
    ;;
3840x2160)
    expect_size 1920x1440 --no-title 12
    expect_size 1920x1440 --no-title 13
    # The title screen plays in the window sized for the editing mode.
    expect_size 1920x1440 13
    expect_size 640x480 --no-title --scale 1 12
    expect_size 640x480 --no-title --scale 2 13
    ;;
*) fail "no sizes are known for this screen" ;;
esac

[ "$VIRTUAL_DISPLAY_SIZE" = 1920x1080 ] || exit 0

home=$work/home
mkdir -p "$home/.config" "$work/class"

# expect_title TITLE ARGS...: the editor started with ARGS, at home in
# $home, has the window title TITLE and quits normally.
expect_title() {
    local want=$1 got
    shift
    start_editor env HOME="$home" XDG_CONFIG_HOME="$home/.config" "$binary" --no-title "$@"
    got=$(window_title)
    [ "$got" = "$want" ] || fail "the window of tesro2 $* is titled \"$got\", not \"$want\""
    xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
    quit_editor
    echo "title with $*: $got"
}

expect_title "Tessaro"
# The menu's start: ~/Tessaro where the desktop names no documents folder.
expect_title "Tessaro — ~/Tessaro" --documents
grep -qF "Shapes are saved in $home/Tessaro" "$work/stdout" || fail "the exit screen does not name $home/Tessaro"
printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$home/.config/user-dirs.dirs"
expect_title "Tessaro — ~/Documents/Tessaro" --documents
# A documents folder outside the home folder is shown whole.
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$work/class" >"$home/.config/user-dirs.dirs"
expect_title "Tessaro — $work/class/Tessaro" --documents 13
