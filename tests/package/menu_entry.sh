#!/usr/bin/env bash
# The installed editor started as the menu entry starts it, on a virtual
# display: the title shows, Return goes on to editing, and a shape saved with
# S lands in FOLDER, which the first save makes; the exit screen names it.
#
# Usage: tests/package/menu_entry.sh FOLDER COMMAND [ARGS...]   (HOME set as wanted)

set -u

fail() {
    echo "menu entry test: FAIL: $*" >&2
    exit 1
}

folder=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib/editor_window.sh
. "$here/../lib/editor_window.sh"
in_virtual_display "$(command -v "$1")" "$0" "$folder" "$@"

cd "$work" || fail "no scratch folder"
start_editor "$@"
readonly TITLE_SHOWN=("lit:95,110,110,195" "lit:170,110,185,195" "lit:370,110,385,195")
wait_for 10 "the title" "${TITLE_SHOWN[@]}"
[ -e "$folder" ] && fail "$folder was made before anything was saved"
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key Return
wait_for 10 "the grid" "${GRID_SHOWN[@]}"

# Paint a cell: editing alone makes no folder. Then S, Ok, the name and Return.
xdotool windowfocus --sync "$wid" || fail "could not give the window the keyboard focus"
xdotool key --delay 200 Return Right
sleep 1
[ -e "$folder" ] && fail "$folder was made by editing, before anything was saved"
xdotool key --delay 200 s Return
sleep 0.5
xdotool type --delay 100 rocket
xdotool key Return
for _ in $(seq 50); do
    [ -s "$folder/ROCKET.VGA" ] && [ -s "$folder/ROCKET.BAS" ] && break
    alive || fail "the editor ended while saving: $(head -c 500 "$work/stderr")"
    sleep 0.1
done
[ -s "$folder/ROCKET.VGA" ] && [ -s "$folder/ROCKET.BAS" ] ||
    fail "no ROCKET.BAS and ROCKET.VGA in $folder after the save (folder: $(ls -A "$folder" 2>&1))"
[ "$(stat -c %s "$folder/ROCKET.VGA")" -eq 672 ] || fail "ROCKET.VGA is not the 672 bytes of a 25 x 25 shape"
[ -e "$work/ROCKET.VGA" ] && fail "the shape was saved in the current folder too"

quit_editor
grep -qF "Shapes are saved in $folder" "$work/stdout" || fail "the exit screen does not name $folder: $(cat "$work/stdout")"
echo "menu entry test: ok"
