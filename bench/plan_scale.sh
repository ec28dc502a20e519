#!/usr/bin/env bash
# Times `mbuscalc plan` on large plants: the CSV answer for 100,000 segments (streamed), the
# same for 100,000 segments that carry every column of the plant's own rules (cables by name,
# the master's capacity, the distribution, measured values), and the documentation form for
# 100 and 1,000 segments with the peak resident memory of each, to show that the form's memory
# does not grow with its pages.
#   bench/plan_scale.sh [path/to/mbuscalc]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/mbuscalc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A plant of varied segments: most work at some rate, some at none.
plant() {
    awk -v n="$1" 'BEGIN {
        print "segment;cable;R;C;N;L;remarks"
        for (i = 1; i <= n; i++)
            printf "S%d;J-Y(St)Y 2x2x0,8;%d;%d;%d;%d,%d;Etage %d\n", i, 20 + i % 140, 30 + i % 90,
                1 + i % 250, i % 4, i % 10, i % 12
    }'
}
# The same segments with the plant's own columns: four in five name a catalogued cable and
# leave R and C to it, two in three have a master of their own, every other one is spread
# evenly, and each carries measured values.
plant_with_rules() {
    awk -v n="$1" 'BEGIN {
        print "segment;cable;R;C;N;L;master_ul;distribution;measured_loop_ohm;" \
              "measured_idle_ma;measured_voltage_v;remarks"
        split("J-Y(St)Y 2x2x0,8|J-Y(St)Y 2x0,8|LiYY 2x1,5|LiYY 2x0,75|Eigenes Kabel", cables, "|")
        for (i = 1; i <= n; i++) {
            own = i % 5 == 4
            printf "S%d;%s;%s;%s;%d;%d,%d;%s;%s;%d;%d,%d;%d,%d;Etage %d\n", i, cables[1 + i % 5],
                own ? 20 + i % 140 : "", own ? 30 + i % 90 : "", 1 + i % 250, i % 4, i % 10,
                i % 3 == 0 ? "" : 3 + i % 250, i % 2 ? "even" : "end", 20 + i % 300, i % 375,
                i % 10, i % 20, i % 10, i % 12
        }
    }'
}
plant 100000 > "$work/large.csv"
plant_with_rules 100000 > "$work/rules.csv"
plant 1000 > "$work/thousand.csv"
plant 100 > "$work/hundred.csv"

seconds() { # command... -> wall seconds
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null || true
    end=$(date +%s.%N)
    python3 -c "print(f'{$end - $start:.2f}')"
}
peak() { # command... -> peak resident MB
    { /usr/bin/time -f '%M' "$@" > /dev/null || true; } 2>&1 | tail -1 |
        python3 -c 'import sys; print(f"{int(sys.stdin.read()) / 1024:.0f}")'
}

for run in 1 2 3; do
    echo "plan, 100000 segments as CSV:  $(seconds "$program" plan --decimal-separator=, --format csv "$work/large.csv") s"
done
for run in 1 2 3; do
    echo "plan, 100000 segments with cables by name, masters, distributions and measurements as CSV:" \
        "$(seconds "$program" plan --decimal-separator=, --check-cables --format csv "$work/rules.csv") s"
done
for size in hundred thousand; do
    echo "plan, $size segments as a PDF form: $(seconds "$program" plan --decimal-separator=, --output "$work/$size.pdf" "$work/$size.csv") s," \
        "peak $(peak "$program" plan --decimal-separator=, --output "$work/$size.pdf" "$work/$size.csv") MB," \
        "$(pdfinfo "$work/$size.pdf" | sed -n 's/^Pages: *//p') pages"
done
