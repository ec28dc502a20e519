#!/usr/bin/env bash
# Peak resident memory of `mbuscalc batch` answering one very long line, for lines of 10, 100
# and 500 MB of several kinds: a request whose text the core rejects (the answer quotes it
# whole), the same text with escapes and with non-ASCII characters, a line of junk, and a
# line of valid JSON that is no request. Prints the peak beside the line's length.
#   bench/batch_memory.sh [path/to/mbuscalc] [sizes in MB...]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/mbuscalc}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 500)
line=$(mktemp)
trap 'rm -f "$line"' EXIT

printf '%-22s %8s %12s %7s\n' kind "line MB" "peak MB" ratio
for megabytes in "${sizes[@]}"; do
    for kind in rejected escaped non-ascii junk no-request; do
        python3 - "$kind" "$megabytes" "$line" <<'PY'
import sys
kind, size, path = sys.argv[1], int(sys.argv[2]) * 1000 * 1000, sys.argv[3]
head, tail = '{"page":"length","R":"', '","C":"50","N":"50"}'
body = {
    'rejected': lambda n: 'a' * n,
    'escaped': lambda n: '\\t' * (n // 2),
    'non-ascii': lambda n: '\u00e4' * (n // 2),
    'junk': lambda n: '#' * n,
    'no-request': lambda n: 'a' * n,
}[kind](size - len(head) - len(tail))
if kind == 'junk':
    text = body
elif kind == 'no-request':
    text = head + body + '","C":"50"}'
else:
    text = head + body + tail
with open(path, 'w', encoding='utf-8') as out:
    out.write(text + '\n')
PY
        bytes=$(stat -c %s "$line")
        peak=$( { /usr/bin/time -f '%M' "$program" batch --decimal-separator=, < "$line" > /dev/null; } 2>&1 | tail -1)
        python3 -c 'import sys; b, k = int(sys.argv[2]), int(sys.argv[3]); print(f"{sys.argv[1]:<22} {b / 1e6:8.0f} {k * 1024 / 1e6:12.0f} {k * 1024 / b:7.2f}")' \
            "$kind" "$bytes" "$peak"
    done
done
