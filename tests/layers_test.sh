#!/usr/bin/env bash
# The layers include only what lies below them (docs/architecture.md): the core nothing of ours
# above it and no Qt, the planning outputs the core, the command line those two and the
# locale's decimal symbol, the platform layer the core, the window the platform and the core,
# the program the window and the platform. Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

status=0
# check FOLDER ALLOWED_REGEX [QT: yes/no]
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
}

check bus 'bus' no
check plan 'bus|plan' yes
check platform 'bus|platform' yes
check ui 'bus|platform|ui' yes
check cli 'bus|plan|cli|platform/decimal_separator\.h|generated/version\.h' yes
check app 'platform|ui|app' yes
[ "$status" -eq 0 ] && echo PASS
exit $status
