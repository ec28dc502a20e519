#!/usr/bin/env bash
# Makes the plant fixtures once, outside the suite, from plant.fods (one plant, sheets "Anlage"
# and "Reserve") and kinds.fods (cells of every kind): LibreOffice's headless converter (Debian's
# libreoffice-calc-nogui, which neither the suite nor CI has) saves them as .ods, .xlsx and
# CSV (UTF-8, ';', the values unformatted), and iconv turns that CSV into German Excel's two:
# its default CSV (Windows-1252, ';', CRLF) and its "Unicode text" (UTF-16LE with a byte order
# mark, tab-separated, CRLF). The results are checked in beside this script.
#   tests/data/plants/make_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work # LibreOffice's profile, made afresh
export LC_ALL=de_DE.UTF-8 # its numbers in German, whether or not the system has the locale

# CSV filter options: separator, quote, character set (76: UTF-8), from line 1, no cell
# formats, German, text quoted only where it must be, no special numbers, the contents as the
# cells show them (in the General format: every digit, with the German comma).
csv_semicolon='csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,false,false,true'
csv_tab='csv:Text - txt - csv (StarCalc):9,34,76,1,,1031,false,false,true'

for name in plant kinds; do
    soffice --headless --convert-to ods --outdir "$work" "$name.fods" > /dev/null
    soffice --headless --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$work" "$name.fods" > /dev/null
    cp "$work/$name.ods" "$work/$name.xlsx" .
done

soffice --headless --convert-to "$csv_semicolon" --outdir "$work" plant.fods > /dev/null
cp "$work/plant.csv" plant-utf8.csv
mkdir "$work/tab"
soffice --headless --convert-to "$csv_tab" --outdir "$work/tab" plant.fods > /dev/null

# Excel writes no byte order mark in its CSV, one (UTF-16's) in its Unicode text, and ends its
# records in CRLF (a line break inside a cell stays LF).
excel() { # FILE DELIMITER
    python3 -c '
import csv, sys
rows = csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=sys.argv[2])
csv.writer(sys.stdout, delimiter=sys.argv[2], lineterminator="\r\n").writerows(rows)' "$@"
}
excel plant-utf8.csv ';' | iconv -f UTF-8 -t WINDOWS-1252 > plant-excel-1252.csv
{ printf '\xff\xfe'; excel "$work/tab/plant.csv" $'\t' | iconv -f UTF-8 -t UTF-16LE; } > plant-excel-unicode.txt
