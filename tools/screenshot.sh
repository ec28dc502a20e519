#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb and openbox after a click on "Berechnen",
# with "," as the decimal separator, cut to the window and its frame. A scale other than 1
# runs the window with QT_SCALE_FACTOR at that scale, on a screen large enough for it
# (docs/screenshot-2x.png is taken at 2). Needs the program built (build/bin/mbusplan) and
# ImageMagick's `import` and `convert`.
# Usage: tools/screenshot.sh [OUTPUT.png] [PAGE: 1 or 2] [SCALE, e.g. 1.5]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
page=${2:-1}
scale=${3:-1}
source tests/support/x_session.sh
start_x_session 2560x1600

QT_SCALE_FACTOR=$scale LC_NUMERIC=de_DE.UTF-8 build/bin/mbusplan >/dev/null 2>&1 &
track $!
window=$(wait_window 'M-Bus Netzwerkberrechnung') || fail "no window"
sleep 0.5
# A point of the client area given in design pixels, in the window's pixels.
at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d\n", x * s, y * s }'; }
click() {
    read -r x y < <(at "$1" "$2")
    xdotool mousemove --window "$window" "$x" "$y" click 1
}
if [ "$page" = 2 ]; then
    click 214 87
    sleep 0.2
    click 314 356
else
    click 302 364
fi
xdotool mousemove 2550 1590 # the pointer off the window
sleep 0.5

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
info=$(xwininfo -id "$window")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
width=$(sed -n 's/^ *Width: *//p' <<<"$info")
height=$(sed -n 's/^ *Height: *//p' <<<"$info")
# Crop after the capture: import's own -crop keeps only part of the window here.
import -window root "$work/root.png"
convert "$work/root.png" \
    -crop "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$output"
echo "$output"
