#!/usr/bin/env bash
# What a user installs: builds the Debian packages with scripts/package (nocheck: the suite
# has just run the same tests), unpacks each with dpkg-deb -x into a throwaway folder and
# checks there that lintian accepts them, that each holds its own files, that the programs
# run (mbuscalc without a display, mbusplan and mbusplant under Xvfb, mbusplant with a plant
# file), that the manual pages render without warnings, and that the desktop entries and the
# catalogue's entries validate. Installs nothing.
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
unpack mbusplant
plan=$work/mbusplan
calc=$work/mbuscalc
plant=$work/mbusplant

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
lacks "$plan" usr/bin/mbusplant
lacks "$plan" usr/share/icons/hicolor/256x256/apps/mbusplant.png
has "$plant" usr/bin/mbusplant
has "$plant" usr/share/applications/mbusplant.desktop
has "$plant" usr/share/metainfo/org.example.mbusplant.metainfo.xml
has "$plant" usr/share/icons/hicolor/256x256/apps/mbusplant.png
has "$plant" usr/share/icons/hicolor/scalable/apps/mbusplant.svg
has "$plant" usr/share/doc/mbusplant/copyright
lacks "$plant" usr/bin/mbusplan
lacks "$plant" usr/share/icons/hicolor/256x256/apps/mbusplan.png
has "$calc" usr/bin/mbuscalc
has "$calc" usr/share/bash-completion/completions/mbuscalc
has "$calc" usr/share/doc/mbuscalc/copyright
has "$calc" usr/share/mbusplan/cables.csv
has "$calc" usr/share/mbusplan/masters.csv
lacks "$calc" usr/bin/mbusplan
lacks "$calc" usr/share/applications
recommends=$(dpkg-deb -f "$dist/mbusplan_${version}_${arch}.deb" Recommends)
[ "$recommends" = "fonts-wine | fonts-liberation" ] || fail "mbusplan recommends '$recommends'"

for binary in "$plan/usr/bin/mbusplan" "$calc/usr/bin/mbuscalc" "$plant/usr/bin/mbusplant"; do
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
for page in "$plan/usr/share/man/man1/mbusplan.1.gz" "$calc/usr/share/man/man1/mbuscalc.1.gz" \
    "$plant/usr/share/man/man1/mbusplant.1.gz"; do
    [ -f "$page" ] || fail "no manual page $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $(basename "$page"): $warnings"
done

for entry in "$plan/usr/share/applications/mbusplan.desktop" \
    "$plant/usr/share/applications/mbusplant.desktop"; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
done
for entry in "$plan/usr/share/metainfo/org.example.mbusplan.metainfo.xml" \
    "$plant/usr/share/metainfo/org.example.mbusplant.metainfo.xml"; do
    appstreamcli validate --no-net "$entry" >"$work/appstream.log" 2>&1 ||
        fail "appstreamcli: $(cat "$work/appstream.log")"
done
out=$(unset DISPLAY WAYLAND_DISPLAY; QT_QPA_PLATFORM=offscreen "$plant/usr/bin/mbusplant" --version)
[ "$out" = "mbusplant $version" ] || fail "mbusplant --version prints '$out'"

# mbusplan starts and shows its window, and ends with 0 when the window is closed.
start_x_session
"$plan/usr/bin/mbusplan" >"$work/mbusplan.log" 2>&1 &
program_pid=$!
track $program_pid
window=$(wait_window 'M-Bus Netzwerkberrechnung') ||
    fail "mbusplan shows no window: $(cat "$work/mbusplan.log")"
close_window_and_wait "$window" "$program_pid"

# mbusplant opens a plant file given to it, as a file manager gives it, and ends with 0.
printf 'segment;R;C;N;L\nKeller;75;50;50;2\n' >"$work/anlage.csv"
LC_NUMERIC=de_DE.UTF-8 XDG_CONFIG_HOME="$work/config" "$plant/usr/bin/mbusplant" \
    "$work/anlage.csv" >"$work/mbusplant.log" 2>&1 &
program_pid=$!
track $program_pid
window=$(wait_window 'anlage\.csv .* M-Bus Anlagenplanung') ||
    fail "mbusplant shows no window for its file: $(cat "$work/mbusplant.log")"
close_window_and_wait "$window" "$program_pid"
echo "PASS: mbusplan, mbuscalc and mbusplant $version, built, unpacked and checked"
