#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb and openbox after a click on "Berechnen",
# with "," as the decimal separator, cut to the window and its frame. Needs the program
# built (build/bin/mbusplan) and ImageMagick's `import`.
# Usage: tools/screenshot.sh [OUTPUT.png] [PAGE: 1 or 2]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
page=${2:-1}
source tests/support/x_session.sh
start_x_session

LC_NUMERIC=de_DE.UTF-8 build/bin/mbusplan >/dev/null 2>&1 &
track $!
window=$(wait_window 'M-Bus Netzwerkberrechnung') || fail "no window"
sleep 0.5
if [ "$page" = 2 ]; then
    xdotool mousemove --window "$window" 214 87 click 1
    sleep 0.2
    xdotool mousemove --window "$window" 314 356 click 1
else
    xdotool mousemove --window "$window" 302 364 click 1
fi
xdotool mousemove 1000 750 # the pointer off the window
sleep 0.5

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
x=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left Y: *//p')
# Crop after the capture: import's own -crop keeps only part of the window here.
import -window root "$work/root.png"
convert "$work/root.png" \
    -crop "$((646 + left + right))x$((415 + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$output"
echo "$output"
