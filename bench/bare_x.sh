# Sourced by the benchmarks that time windows: one Xvfb without a window manager, so that
# nothing but the program measured draws, and a temporary folder $work; both go when the script
# ends. Sets DISPLAY and QT_QPA_PLATFORM=xcb.
#   source bench/bare_x.sh
#   start_bare_x 1920x1200
start_bare_x() {
    work=$(mktemp -d)
    xvfb_pid=
    trap stop_bare_x EXIT
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
}

stop_bare_x() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
