#!/usr/bin/env bash
# The plant window with a plant of 10,000 segments, under one Xvfb without a window manager:
# the whole program's time from its start to its window mapped and to its window painted (the
# table with its verdicts, the plant's verdict and the first segment's detail and chart: the
# last damage before the window stays unchanged for half a second), and its peak resident
# memory (VmHWM) then, over RUNS runs; then plant_edit_bench: opening the
# file in the window, an edit of one cell to the repaint of its row and of the plant's verdict,
# a page of scrolling to the repaint. Prints medians and ranges.
# With BEFORE, a folder of another build's programs (mbusplant, and plant_edit_bench where it
# has one), both are measured in the same run, their runs taking turns so that the machine's
# load weighs on both alike, and their figures printed one above the other.
# Usage: bench/plant/run.sh [RUNS] [BUILD_DIR] [BEFORE]   (defaults: 11, build-bench, none)
#   bench/plant/run.sh 11 build-bench ../main/build/bin
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-11}
build=${2:-build-bench}
before=${3:-}
if [ -n "$before" ]; then
    before=$(cd "$before" && pwd)
    [ -x "$before/mbusplant" ] || { echo "no mbusplant in $before" >&2; exit 2; }
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMBUS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target mbusplant paint_timer plant_edit_bench >/dev/null

source bench/bare_x.sh
start_bare_x 1920x1200
export XDG_CONFIG_HOME="$work/config"

# Every column of the plant's own rules: a third of the cables by name with R and C from the
# catalogue, a quarter with a master's capacity, half spread evenly, a fifth measured.
awk 'BEGIN {
    print "segment;cable;R;C;N;L;remarks;master_ul;distribution;measured_loop_ohm;" \
        "measured_idle_ma;measured_voltage_v"
    for (i = 1; i <= 10000; i++) {
        r = 20 + i % 140; n = 1 + i % 250; l = sprintf("%d,%d", i % 4, i % 10)
        if (i % 3 == 0)
            printf "S%d;J-Y(St)Y 2x0,8;;;%d;%s;Etage %d;", i, n, l, i % 12
        else
            printf "S%d;J-Y(St)Y 2x2x0,8;%d;%d;%d;%s;Etage %d;", i, r, 30 + i % 90, n, l, i % 12
        printf "%s;%s;", i % 4 == 0 ? 100 + i % 150 : "", i % 2 ? "even" : "end"
        if (i % 5 == 0)
            printf "%d;%d,5;%d,%d\n", r * (i % 4), n, i % 9, i % 10
        else
            printf ";;\n"
    }
}' >"$work/plant.csv"

bin=$build/bin
# The window of the program given, timed to its first painted table by this build's timer.
plant() { env LC_NUMERIC=de_DE.UTF-8 "$bin/paint_timer" 500 "$1/mbusplant" "$work/plant.csv"; }
names=(after)
folders=("$bin")
if [ -n "$before" ]; then
    names=(before after)
    folders=("$before" "$bin")
fi
for folder in "${folders[@]}"; do
    plant "$folder" >/dev/null 2>&1 # once unmeasured, so that its files are in the page cache
done
for ((i = 0; i < runs; i++)); do
    for k in "${!folders[@]}"; do
        plant "${folders[$k]}" 2>/dev/null >>"$work/times.${names[$k]}"
    done
done
# median, lowest and highest of column $1 of the times of $2
stats() { cut -d' ' -f"$1" "$work/times.$2" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s (%s-%s)\n", m, v[1], v[NR] }'; }
echo "mbusplant, 10,000 segments, $runs runs under Xvfb; median (range)"
for name in "${names[@]}"; do
    [ ${#names[@]} -gt 1 ] && echo "$name:"
    echo "start to mapped, ms:          $(stats 1 "$name")"
    echo "start to painted, ms:         $(stats 2 "$name")"
    echo "peak resident memory, KiB:    $(stats 3 "$name")"
done
for k in "${!folders[@]}"; do
    edit_bench=${folders[$k]}/plant_edit_bench
    [ -x "$edit_bench" ] || { echo "${names[$k]}: no plant_edit_bench"; continue; }
    [ ${#names[@]} -gt 1 ] && echo "${names[$k]}:"
    env LC_NUMERIC=de_DE.UTF-8 "$edit_bench" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true
done
