# A private X session for the scripts that drive the real window: Xvfb on a display it picks
# itself, and openbox as the window manager. Source it from bash, then call start_x_session.
#
#   source tests/support/x_session.sh
#   start_x_session              # 1024x768 unless given another size, e.g. 1920x1080
#   some_program & track $!      # stopped, newest first, when the script exits
#
# It sets `work` (a temporary folder, removed at exit), DISPLAY and QT_QPA_PLATFORM=xcb, and
# offers retry, fail, track, find_window, wait_window, wait_gone and close_window_and_wait to the
# script.

work=$(mktemp -d)
session_pids=()

# Stops what the script started, newest first, and removes the work folder.
stop_x_session() {
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[i]}" 2>/dev/null || true
        wait "${session_pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_x_session EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Remembers a process to stop at exit.
track() {
    session_pids+=("$1")
}

# Runs the command until it succeeds, for at most $1 tenths of a second.
retry() {
    local tries=$1
    shift
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.1
    done
}

# The id of a viewable window whose name is exactly $1 (a regular expression).
find_window() {
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
        if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
wait_window() { retry 200 find_window "$1"; }
wait_gone() { retry 100 bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1"; }

# Closes the window the way a user does (the window manager's close request) and waits for its
# program (pid $2) to end; fails unless it ends, and with exit code 0.
close_window_and_wait() {
    local window=$1 pid=$2 status=0
    wmctrl -i -c "$window"
    retry 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running after the close"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window"
}

start_x_session() {
    local size=${1:-1024x768}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    track $!
    retry 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    track $!
    retry 100 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}
