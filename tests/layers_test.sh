#!/usr/bin/env bash
# The layers include only what lies below them (docs/architecture.md): the core nothing of ours
# above it and no Qt; files nothing of ours and no Qt; judging the core and files, no Qt; the
# drawing judging and below; the command line the drawing and below and the locale's decimal
# symbol; the plant window the drawing and below, the locale's decimal symbol and the version;
# the stand-in for the window's platform the core; the window the stand-in and the
# core; the program the window and the stand-in. No library without Qt links a Qt target.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

status=0
# check FOLDER ALLOWED_REGEX QT(yes/no)
check() {
    local folder=$1 allowed=$2 qt=$3 file line
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            local target=${line#*\"}
            target=${target%\"*}
            if ! grep -qE "^($allowed)(/|$)" <<<"$target"; then
                echo "FAIL: $file includes $target"
                status=1
            fi
        done < <(grep -E '^#include "' "$file")
        if [ "$qt" = no ] && grep -qE '^#include <Q' "$file"; then
            echo "FAIL: $file includes Qt"
            status=1
        fi
    done
    if [ "$qt" = no ] && grep -qE 'Qt6::|find_package\(Qt' "$folder/CMakeLists.txt"; then
        echo "FAIL: $folder/CMakeLists.txt links Qt"
        status=1
    fi
}

check bus 'bus' no
check files 'files' no
check plan 'bus|files|plan' no
check draw 'bus|files|plan|draw' yes
check platform 'bus|platform' yes
check ui 'bus|platform|ui' yes
check cli 'bus|files|plan|draw|cli|platform/decimal_separator\.h|generated/version\.h' yes
check app 'platform|ui|app' yes
check planner 'bus|files|plan|draw|planner|platform/decimal_separator\.h|generated/version\.h' yes
[ "$status" -eq 0 ] && echo PASS
exit $status
