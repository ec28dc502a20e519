#!/usr/bin/env bash
# Takes docs/plant-window.png: the plant window with the README's plant, its first segment in
# detail, as the rendering test draws it on Qt's offscreen platform (tests/planner/
# plant_rendering_test.cpp), at a display scale (default 1). Needs the test built
# (build/bin/plant_rendering_test).
# Usage: tools/plant_screenshot.sh [OUTPUT.png] [SCALE]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/plant-window.png}")
scale=${2:-1}
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale MBUS_SCREENSHOT=$output \
    build/bin/plant_rendering_test >/dev/null
echo "$output"
