#!/usr/bin/env bash
# Times the whole `mbuscalc batch` process on 1,000,000 ordinary requests (both pages, varied
# inputs) and prints the requests per second. Uses hyperfine where it is installed.
#   bench/batch_throughput.sh [path/to/mbuscalc] [number of requests]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/mbuscalc}
count=${2:-1000000}
input=$(mktemp --suffix=.jsonl)
trap 'rm -f "$input"' EXIT

awk -v n="$count" 'BEGIN {
    for (i = 0; i < n; i++) {
        r = 20 + i % 140; c = 30 + i % 90
        if (i % 2 == 0)
            printf "{\"page\":\"length\",\"R\":\"%d\",\"C\":\"%d\",\"N\":\"%d\"}\n", r, c, 1 + i % 250
        else
            printf "{\"page\":\"count\",\"R\":\"%d\",\"C\":\"%d\",\"L\":\"%d,%d\"}\n", r, c, i % 9, 1 + i % 10
    }
}' > "$input"

# Every request must be answered, and none of them as invalid.
answers=$("$program" batch --decimal-separator=, < "$input" | grep -c '"status":"ok"' || true)
if [ "$answers" -ne "$count" ]; then
    echo "expected $count answers with status ok, got $answers" >&2
    exit 1
fi

if command -v hyperfine > /dev/null; then
    hyperfine --warmup 1 --runs 5 --export-json "$input.json" \
        "$program batch --decimal-separator=, < $input > /dev/null"
    seconds=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$input.json")
    rm -f "$input.json"
else
    start=$(date +%s.%N)
    "$program" batch --decimal-separator=, < "$input" > /dev/null
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
fi
python3 -c 'import sys; n, s = int(sys.argv[1]), float(sys.argv[2]); print(f"{n} requests in {s:.3f} s: {n / s:,.0f} requests/s")' "$count" "$seconds"
