#!/usr/bin/env bash
# The checked-in icon files are what their draw_icon.py draws: a change to the drawing
# that was not written out, or an image edited by hand, fails here.
# Usage: icons_test.sh ICONS_DIR
set -euo pipefail
icons=$1
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
python3 "$icons/draw_icon.py" "$drawn"
status=0
for file in $(cd "$drawn" && find . -type f -printf '%P\n' | sort); do
    if ! cmp -s "$drawn/$file" "$icons/$file"; then
        echo "FAIL: $icons/$file differs from what draw_icon.py draws" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo PASS
exit $status
