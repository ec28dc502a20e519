#!/usr/bin/env bash
# Start-up of mbusplan beside a bare Qt 6 window, all under one Xvfb without a window
# manager, interleaved run by run: the time from the process start to its window being
# mapped, and the resident memory (VmRSS) half a second after that. The bare window runs
# twice: empty, and with one label, which adds what any window with text pays for the font
# system (fontconfig, the first text layout). Prints medians, ranges and mbusplan's ratios.
# Usage: bench/startup/run.sh [RUNS] [BUILD_DIR]   (defaults: 21, build-bench)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-21}
build=${2:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMBUS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target mbusplan bare_window map_timer >/dev/null

source bench/bare_x.sh
start_bare_x 1024x768

bin=$build/bin
# One run of each first, unmeasured, so that all find their files in the page cache.
"$bin/map_timer" 100 "$bin/mbusplan" 2>/dev/null >/dev/null
"$bin/map_timer" 100 "$bin/bare_window" 2>/dev/null >/dev/null
for ((i = 0; i < runs; i++)); do
    "$bin/map_timer" 500 "$bin/mbusplan" 2>/dev/null >>"$work/mbusplan"
    "$bin/map_timer" 500 "$bin/bare_window" 2>/dev/null >>"$work/bare"
    "$bin/map_timer" 500 "$bin/bare_window" --label 2>/dev/null >>"$work/label"
done

# median, lowest and highest of column $2 of file $1
stats() { cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s\n", m, v[1], v[NR] }'; }
row() { # title, column, unit format
    local m b l
    read -r m mlo mhi < <(stats "$work/mbusplan" "$2")
    read -r b blo bhi < <(stats "$work/bare" "$2")
    read -r l llo lhi < <(stats "$work/label" "$2")
    printf "%-24s %9s %-15s %9s %-15s %9s %-15s %7.3f %7.3f\n" "$1" \
        "$m" "($mlo-$mhi)" "$b" "($blo-$bhi)" "$l" "($llo-$lhi)" \
        "$(awk "BEGIN {print $m / $b}")" "$(awk "BEGIN {print $m / $l}")"
}
echo "$runs runs each, interleaved, under Xvfb without a window manager; median (range)"
printf "%-24s %25s %25s %25s %7s %7s\n" "" "mbusplan" "bare Qt window" "bare with a label" \
    "/bare" "/label"
row "start to mapped, ms" 1
row "resident memory, KiB" 2
