#!/usr/bin/env bash
# Times `mbuscalc plan` on large plants: the CSV answer for 100,000 segments (streamed), read
# from CSV and from an .xlsx workbook, with the peak resident memory of each and the workbook's
# unpacked size; the same for 100,000 segments that carry every column of the plant's own rules
# (cables by name, the master's capacity, the distribution, measured values); the documentation
# form for 100 and 1,000 segments with the peak resident memory of each, to show that the form's
# memory does not grow with its pages; and the memory of hostile plant files that are refused
# (a CSV line of 100 MB, a zip bomb); 100,000 segments in 1,000 buses of 100 (each a tree in
# which segment j branches off the far end of segment j / 2) beside the same rows without their
# bus column; and the instructions (callgrind) that 100,000 segments cost judged on a named
# master against the same plant judged by the window's rules.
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
# Buses of 100 segments with branches; with 0 as the argument's second, the same rows without
# the bus column, each then a segment of its own.
plant_of_buses() {
    awk -v n="$1" -v buses="$2" 'BEGIN {
        print (buses ? "bus;" : "") "segment;parent;R;C;N;L"
        for (i = 0; i < n; i++) {
            b = int(i / 100)
            j = i % 100 + 1
            bus = buses ? "B" b ";" : ""
            parent = j > 1 ? "B" b "S" int(j / 2) : ""
            printf "%sB%dS%d;%s;%d;%d;%d;0,0%d\n", bus, b, j, parent, 20 + i % 60, 30 + i % 90,
                i % 3, 1 + i % 9
        }
    }'
}
plant 100000 > "$work/large.csv"
plant_of_buses 100000 1 > "$work/buses.csv"
plant_of_buses 100000 0 > "$work/unbused.csv"
python3 bench/make_plant_xlsx.py 100000 "$work/large.xlsx"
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
for run in 1 2 3; do
    echo "plan, 100000 segments in 1000 buses of 100 as CSV:" \
        "$(seconds "$program" plan --decimal-separator=, --format csv "$work/buses.csv") s;" \
        "the same rows without their bus:" \
        "$(seconds "$program" plan --decimal-separator=, --format csv "$work/unbused.csv") s"
done
echo "plan, 100000 segments in 1000 buses of 100: peak $(peak "$program" plan --decimal-separator=, --format csv "$work/buses.csv") MB"
echo "plan, 100000 segments as CSV: peak $(peak "$program" plan --decimal-separator=, --format csv "$work/large.csv") MB"
for run in 1 2 3; do
    echo "plan, 100000 segments from .xlsx: $(seconds "$program" plan --decimal-separator=, --format csv "$work/large.xlsx") s"
done
unpacked=$(python3 -c 'import sys, zipfile; print(f"{sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()) / 1e6:.1f}")' "$work/large.xlsx")
echo "plan, 100000 segments from .xlsx: peak $(peak "$program" plan --decimal-separator=, --format csv "$work/large.xlsx") MB" \
    "($unpacked MB unpacked)"

# A named master's rules against the window's: instructions, not seconds, so that the figure
# does not follow the load of the machine. Where valgrind is missing, said so.
instructions() { # command... -> instructions executed
    local out=$work/callgrind.out
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" > /dev/null 2>&1 || true
    sed -n 's/^summary: *//p' "$out"
}
if command -v valgrind > /dev/null; then
    without=$(instructions "$program" plan --decimal-separator=, --format csv "$work/large.csv")
    echo "plan, 100000 segments as CSV, instructions by the window's rules: $without"
    # One master that notes its warning current on most of these rows, one that seldom notes.
    for master in "Relay W60" "Siemens WZC-P250"; do
        with=$(instructions "$program" plan --decimal-separator=, --format csv --master "$master" "$work/large.csv")
        echo "plan, 100000 segments as CSV, instructions on the master $master: $with" \
            "($(python3 -c "print(f'{($with / $without - 1) * 100:+.1f}')") %)"
    done
else
    echo "plan, instructions on a named master: no valgrind"
fi

# Refused: a CSV line of 100 MB, and a zip bomb (1 GB of spaces in its content.xml).
{ echo "segment;R;C;N;L"; head -c 100000000 /dev/zero | tr '\0' x; echo; } > "$work/line.csv"
echo "plan, a CSV line of 100 MB: peak $(peak "$program" plan "$work/line.csv") MB"
python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
    with z.open("content.xml", "w", force_zip64=True) as part:
        for _ in range(1000):
            part.write(b" " * 1000000)' "$work/bomb.ods"
echo "plan, a zip bomb of $(($(stat -c %s "$work/bomb.ods") / 1000)) kB:" \
    "$(seconds "$program" plan "$work/bomb.ods") s, peak $(peak "$program" plan "$work/bomb.ods") MB"

for size in hundred thousand; do
    echo "plan, $size segments as a PDF form: $(seconds "$program" plan --decimal-separator=, --output "$work/$size.pdf" "$work/$size.csv") s," \
        "peak $(peak "$program" plan --decimal-separator=, --output "$work/$size.pdf" "$work/$size.csv") MB," \
        "$(pdfinfo "$work/$size.pdf" | sed -n 's/^Pages: *//p') pages"
done
