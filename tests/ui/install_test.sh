#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry and its icons where a desktop's menu
# finds them. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for file in bin/mbusplan share/applications/mbusplan.desktop \
    share/icons/hicolor/32x32/apps/mbusplan.xpm share/icons/hicolor/16x16/apps/mbusplan.xpm; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
[ -x "$prefix/bin/mbusplan" ] || fail "bin/mbusplan is not executable"
entry=$prefix/share/applications/mbusplan.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Exec=mbusplan' 'Icon=mbusplan'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks '$line'"
done
grep -q '^"32 32 ' "$prefix/share/icons/hicolor/32x32/apps/mbusplan.xpm" || fail "32 x 32 icon"
grep -q '^"16 16 ' "$prefix/share/icons/hicolor/16x16/apps/mbusplan.xpm" || fail "16 x 16 icon"
echo "PASS"
