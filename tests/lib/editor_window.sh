# Shared by the scripts that drive the editor in a real window on a virtual
# display (tests/window_smoke.sh, scripts/bench_idle.sh). Source it after
# defining fail(); it runs the sourcing script again inside xvfb-run (1024 x
# 768 unless EDITOR_WINDOW_SCREEN gives another WIDTHxHEIGHT, no window
# manager) in a process group of its own, so that whatever
# ends the script ends the display, the editor and the inner script
# together. Needs the Debian packages xvfb, xauth, xdotool, x11-apps and
# python3.

readonly EDITOR_WINDOW_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The virtual display's size, which a full-screen window without a window
# manager takes.
readonly VIRTUAL_DISPLAY_SIZE=${EDITOR_WINDOW_SCREEN:-1024x768}

# in_virtual_display BINARY SCRIPT ARGS...: inside the display, makes the
# scratch folder $work and returns, with the editor stopped and $work removed
# when the script exits; outside it, starts SCRIPT ARGS... there and exits
# with its status.
in_virtual_display() {
    local binary=$1
    shift
    if [ -n "${TESSARO_WINDOW_INSIDE:-}" ]; then
        work=$(mktemp -d)
        trap editor_window_cleanup EXIT
        trap 'exit 130' INT TERM HUP
        return 0
    fi
    local tool
    for tool in xvfb-run xdotool xwd python3 setsid; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xauth, xdotool, x11-apps, python3)"
    done
    [ -x "$binary" ] || fail "no executable at $binary (build it first: scripts/build.sh tesro2)"
    setsid xvfb-run -a -s "-screen 0 ${VIRTUAL_DISPLAY_SIZE}x24" env TESSARO_WINDOW_INSIDE=1 bash "$@" </dev/null &
    local group=$!
    trap 'kill -TERM -- "-'"$group"'" 2>/dev/null' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    wait "$group"
    exit $?
}

work=""
pid=""
wid=""
stop_editor() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
}
editor_window_cleanup() {
    stop_editor
    [ -n "$work" ] && rm -rf "$work"
}

alive() { kill -0 "$pid" 2>/dev/null; }

# start_editor BINARY ARGS...: starts the editor and sets pid and wid.
start_editor() {
    # Recovery copies of this start's own, never the user's nor an earlier
    # start's, which would be offered.
    local state
    state=$(mktemp -d "$work/state.XXXXXX")
    XDG_STATE_HOME="$state" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    # The title may name the shape folder after the program's name.
    wid=$(timeout 10 xdotool search --sync --name '^Tessaro( |$)' 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        alive || fail "the editor ended before it showed a window: $(head -c 500 "$work/stderr")"
        fail "no window titled Tessaro appeared within 10 s"
    fi
}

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

window_size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: *//p'; }
window_title() { xdotool getwindowname "$wid"; }

# check [--quiet] REGION...: dumps the window and checks the regions' colours
# in the 640 x 480 picture of mode 12.
check() {
    local quiet=()
    if [ "$1" = --quiet ]; then
        quiet=(--quiet)
        shift
    fi
    xwd -id "$wid" -silent >"$work/window.xwd" &&
        python3 "$EDITOR_WINDOW_LIB/../window_smoke_check.py" "${quiet[@]}" "$work/window.xwd" 640 480 "$@"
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

# The first cell framed by grid lines: the editing view of mode 12 is up.
readonly GRID_SHOWN=("lit:200,72,214,72" "lit:200,72,200,86")

# measure_idle SECONDS: lets the editor idle and sets cpu_percent (of one
# core), peak_kb and rss_kb.
measure_idle() {
    local seconds=$1 hz t0 t1 s0 s1
    hz=$(getconf CLK_TCK)
    cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
    t0=$(cpu_ticks)
    s0=$(date +%s.%N)
    sleep "$seconds"
    alive || fail "the editor ended while idle: $(head -c 500 "$work/stderr")"
    t1=$(cpu_ticks)
    s1=$(date +%s.%N)
    peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    cpu_percent=$(awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" \
        'BEGIN {printf "%.2f", (t1 - t0) / hz / (s1 - s0) * 100}')
}
