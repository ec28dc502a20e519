#!/usr/bin/env bash
# The real program on a real X server: starts Xvfb on a free display with openbox, launches
# mbusplan, finds its window by its caption, checks its client size and icon, that it cannot be
# resized or maximised and that it is centred, clicks "Berechnen" and reads a result back
# through the clipboard, shows the missing-input dialog, closes the window with the window
# manager's close request and expects exit code 0. Then forces a start-up failure
# (MBUSPLAN_STARTUP_FAILURE) and expects the error box and exit code 1.
# Usage: end_to_end.sh path/to/mbusplan
set -euo pipefail

program=$1
caption='M-Bus Netzwerkberrechnung'
title=$(basename "$program")
title=${title%%.*}
source "$(dirname "$0")/../support/x_session.sh"
start_x_session

field() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# --- start the program, with "," as the decimal separator
LC_NUMERIC=de_DE.UTF-8 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
track $program_pid
window=$(wait_window "$caption") || fail "no window captioned '$caption'"
echo "window $window"

width=$(field "$window" Width)
height=$(field "$window" Height)
[ "$width x $height" = "646 x 415" ] || fail "client area $width x $height"

icons=$(xprop -id "$window" _NET_WM_ICON | grep -c -E 'Icon \((16 x 16|32 x 32)\)' || true)
[ "$icons" -eq 2 ] || fail "the window does not carry MAINICON's two images"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 646 by 415' <<<"$hints" || fail "no minimum size: $hints"
grep -q 'maximum size: 646 by 415' <<<"$hints" || fail "no maximum size: $hints"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
! grep -q -E 'MAXIMIZE|RESIZE' <<<"$actions" || fail "window manager may resize it: $actions"

# Centred: the frame that the window manager draws around the client area, on the screen.
retry 50 bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ="
screen_width=$(xwininfo -root | sed -n 's/^ *Width: *//p')
screen_height=$(xwininfo -root | sed -n 's/^ *Height: *//p')
centred() {
    local left right top bottom x y dx dy
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed 's/.*= *//; s/,/ /g')
    x=$(field "$window" 'Absolute upper-left X')
    y=$(field "$window" 'Absolute upper-left Y')
    dx=$((2 * (x - left) + width + left + right - screen_width))
    dy=$((2 * (y - top) + height + top + bottom - screen_height))
    echo "frame at $((x - left)),$((y - top)), $((width + left + right)) x" \
        "$((height + top + bottom)) on $screen_width x $screen_height"
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
retry 20 centred >"$work/centred" || fail "not centred: $(cat "$work/centred")"

# Neither maximising nor resizing changes the size.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
xdotool windowsize "$window" 800 600
sleep 0.5
[ "$(field "$window" Width) x $(field "$window" Height)" = "646 x 415" ] ||
    fail "the window was resized to $(field "$window" Width) x $(field "$window" Height)"

# Points inside the client area: the button and two fields of the first page.
button1=(302 364)
edit3=(230 142)
edit4=(230 254)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
click "${button1[@]}"
sleep 0.5
! find_window "$title" >/dev/null || fail "a box opened after a click with the defaults"
click "${edit4[@]}"
xdotool key ctrl+a ctrl+c
retry 50 bash -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "2,844" ]' ||
    fail "Max. Kabellänge shows '$(xclip -o -selection clipboard 2>/dev/null)', not 2,844"

# An empty input: the message dialog, closed with Enter.
click "${edit3[@]}"
xdotool key ctrl+a BackSpace
click "${button1[@]}"
box=$(wait_window "$title") || fail "no message dialog captioned '$title'"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait_gone "$title" || fail "the message dialog did not close with Enter"

# Closed the way a user closes it: the window manager's close request.
close_window_and_wait "$window" "$program_pid"
echo "closed, exit code 0"

# --- a start-up failure: the error box, no window, exit code 1
MBUSPLAN_STARTUP_FAILURE="Échec forcé" "$program" >"$work/failure.log" 2>&1 &
failing_pid=$!
track $failing_pid
box=$(wait_window "$title") || fail "no error box captioned '$title'"
! find_window "$caption" >/dev/null || fail "the window showed despite the failure"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
retry 100 bash -c "! kill -0 $failing_pid 2>/dev/null" || fail "still running after the box"
status=0
wait "$failing_pid" || status=$?
[ "$status" -eq 1 ] || fail "exit code $status after a start-up failure"
echo "start-up failure: error box, exit code 1"
echo "PASS"
