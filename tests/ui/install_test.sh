#!/usr/bin/env bash
# `cmake --install` puts exactly what a desktop and a shell expect in place: the programs
# without a RUNPATH, the desktop entries, the icons at every size, the software catalogue's
# entries, the manual pages, mbuscalc's bash completion and the shipped cable catalogue.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sizes=(16 22 24 32 48 64 128 256)
expected=(bin/mbuscalc bin/mbusplan bin/mbusplant
    share/applications/mbusplan.desktop share/applications/mbusplant.desktop
    share/bash-completion/completions/mbuscalc
    share/icons/hicolor/scalable/apps/mbusplan.svg share/icons/hicolor/scalable/apps/mbusplant.svg
    share/man/man1/mbuscalc.1 share/man/man1/mbusplan.1 share/man/man1/mbusplant.1
    share/mbusplan/cables.csv share/mbusplan/masters.csv
    share/metainfo/org.example.mbusplan.metainfo.xml
    share/metainfo/org.example.mbusplant.metainfo.xml)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/mbusplan.png"
        "share/icons/hicolor/${size}x${size}/apps/mbusplant.png")
done
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
    fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$installed") || true)"

for program in mbusplan mbuscalc mbusplant; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    ! readelf -d "$prefix/bin/$program" | grep -qE 'RUNPATH|RPATH' ||
        fail "bin/$program has a RUNPATH: $(readelf -d "$prefix/bin/$program" | grep PATH)"
done

entry=$prefix/share/applications/mbusplan.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Exec=mbusplan' 'Icon=mbusplan'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks '$line'"
done
# The plant window opens plant files from a file manager.
entry=$prefix/share/applications/mbusplant.desktop
for line in 'Exec=mbusplant %f' 'Icon=mbusplant' \
    'MimeType=text/csv;text/tab-separated-values;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;application/vnd.oasis.opendocument.spreadsheet;'; do
    grep -qxF "$line" "$entry" || fail "mbusplant's desktop entry lacks '$line'"
done

# Each PNG is as large as its folder says: width and height from the IHDR chunk.
for size in "${sizes[@]}"; do
    for name in mbusplan mbusplant; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png
        read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
            awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
        [ "$width $height" = "$size $size" ] || fail "${size}x${size} $name icon is ${width}x${height}"
    done
done
echo "PASS"
