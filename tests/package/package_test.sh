#!/usr/bin/env bash
# What a user installs: builds both Debian packages with scripts/package (nocheck: the suite
# has just run the same tests), unpacks each with dpkg-deb -x into a throwaway folder and
# checks there that lintian accepts them, that each holds its own files, that both programs
# run (mbuscalc without a display, mbusplan under Xvfb), that the manual pages render without
# warnings, and that the desktop entry and the catalogue's entry validate. Installs nothing.
# Usage: tests/package/package_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/support/x_session.sh

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
dist=$work/dist
DEB_BUILD_OPTIONS=nocheck scripts/package "$dist" >"$work/package.log" 2>&1 ||
    fail "scripts/package failed: $(tail -40 "$work/package.log")"

# lintian: no error and no warning; informational tags are listed for the reader.
lintian --fail-on error,warning --info "$dist/mbusplan_${version}_${arch}.changes" \
    >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep -v "^running with root privileges" "$work/lintian.log" | sed "s/^/lintian: /" || true

unpack() {
    local deb=$dist/$1_${version}_${arch}.deb
    [ -f "$deb" ] || fail "no package $1 in $(ls "$dist")"
    dpkg-deb -x "$deb" "$work/$1"
}
unpack mbusplan
unpack mbuscalc
plan=$work/mbusplan
calc=$work/mbuscalc

# Each package holds its own program and what belongs to it, and nothing of the other's.
has() { [ -e "$1/$2" ] || fail "$(basename "$1") lacks $2"; }
lacks() { [ ! -e "$1/$2" ] || fail "$(basename "$1") holds $2"; }
has "$plan" usr/bin/mbusplan
has "$plan" usr/share/applications/mbusplan.desktop
has "$plan" usr/share/metainfo/org.example.mbusplan.metainfo.xml
has "$plan" usr/share/icons/hicolor/256x256/apps/mbusplan.png
has "$plan" usr/share/icons/hicolor/scalable/apps/mbusplan.svg
has "$plan" usr/share/doc/mbusplan/copyright
lacks "$plan" usr/bin/mbuscalc
has "$calc" usr/bin/mbuscalc
has "$calc" usr/share/bash-completion/completions/mbuscalc
has "$calc" usr/share/doc/mbuscalc/copyright
has "$calc" usr/share/mbusplan/cables.csv
lacks "$calc" usr/bin/mbusplan
lacks "$calc" usr/share/applications
recommends=$(dpkg-deb -f "$dist/mbusplan_${version}_${arch}.deb" Recommends)
[ "$recommends" = "fonts-wine | fonts-liberation" ] || fail "mbusplan recommends '$recommends'"

for binary in "$plan/usr/bin/mbusplan" "$calc/usr/bin/mbuscalc"; do
    ! readelf -d "$binary" | grep -qE 'RUNPATH|RPATH' || fail "$binary has a RUNPATH"
done

# mbuscalc, on a machine without a display: its version, a computation, a chart.
(
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    out=$("$calc/usr/bin/mbuscalc" --version)
    [ "$out" = "mbuscalc $version" ] || fail "mbuscalc --version prints '$out'"
    out=$("$calc/usr/bin/mbuscalc" length --decimal-separator=, 75 50 50)
    expected='Max. Kabellänge: 2,844 km
Gesamtkapazität: 192,2 nF
Länge bei 300 Bits/s max.: 19 km
Länge bei 2400 Bits/s max.: 5 km
Länge bei 9600 Bits/s max.: 1 km
Anzahl der Zähler: 50
Max. Baudrate: 2400 Bits/s
Max. Kabellänge: 2,844 km'
    [ "$out" = "$expected" ] || fail "mbuscalc length prints: $out"
    "$calc/usr/bin/mbuscalc" chart 75 50 --output "$work/chart.png" 2>"$work/chart.log" ||
        fail "mbuscalc chart: $(cat "$work/chart.log")"
    [ "$(head -c 4 "$work/chart.png" | od -An -c | tr -d ' ')" = '211PNG' ] ||
        fail "mbuscalc chart wrote no PNG"
)

# The manual pages as man shows them, with groff's warnings on.
for page in "$plan/usr/share/man/man1/mbusplan.1.gz" "$calc/usr/share/man/man1/mbuscalc.1.gz"; do
    [ -f "$page" ] || fail "no manual page $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $(basename "$page"): $warnings"
done

desktop-file-validate "$plan/usr/share/applications/mbusplan.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$plan/usr/share/metainfo/org.example.mbusplan.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$work/appstream.log")"

# mbusplan starts and shows its window, and ends with 0 when the window is closed.
start_x_session
"$plan/usr/bin/mbusplan" >"$work/mbusplan.log" 2>&1 &
program_pid=$!
track $program_pid
window=$(wait_window 'M-Bus Netzwerkberrechnung') ||
    fail "mbusplan shows no window: $(cat "$work/mbusplan.log")"
close_window_and_wait "$window" "$program_pid"
echo "PASS: mbusplan and mbuscalc $version, built, unpacked and checked"
