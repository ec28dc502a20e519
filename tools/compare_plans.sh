#!/usr/bin/env bash
# Compares the answers of two builds of `mbuscalc plan`: every plant file of the suite and the
# README's examples, each in every format and with the plan's options, the xlsx answer by the
# cells of its sheet and the form by its text without the date. Prints each answer that differs
# and exits 1 where one does.
#   tools/compare_plans.sh OLD/mbuscalc NEW/mbuscalc
set -uo pipefail
cd "$(dirname "$0")/.."
old=$1
new=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README's plant examples: each `$ cat FILE` block up to the next prompt.
awk '/^\$ cat [a-z]+\.csv$/ { file = $3; next }
     /^\$ / || /^```/ { file = "" }
     file != "" { print > ("'"$work"'/readme-" file) }' README.md
# Every column of the plant's own rules, and rows that cannot be read or judged.
cat >"$work/rules.csv" <<'EOF'
segment;cable;R;C;N;L;master_ul;distribution;measured_loop_ohm;measured_idle_ma;measured_voltage_v;remarks;status
Keller;J-Y(St)Y 2x2x0,8;;;50;2;60;;150;75;1,2;Zählerraum;x
Treppe "A";LiYY 2x0,5;;;40;4;;even;300;60;abc;ein Zähler je Etage;y
Tiefgarage;J-Y(St)Y 2x0,8;;;30;1,5;25;;;;;kleiner Master;
Fremd;Eigenes Kabel;;;10;1;;;;;;;
Falsch;J-Y(St)Y 2x2x0,8;80;50;10;1;-1;;;;;;
Verteilt;LiYY 2x0,5;78;120;10;1;;evenly;;;;;
Null;;75;50;0;0;;;;;;;
Teil;;75;50;5000;1;;;;;;;
Kurz;;75
Gebäude B – Süd;;75;50;150;0,5;;;;;;;
Sporthalle Übungsraum;;75;50;150;0,5;;;;;;;
EOF
# A plant with a rate, and segments that fail at the next.
printf 'segment;R;C;N;L\nS1;75;50;50;2\nS2;75;50;10;0,5\nS3;75;50;50;2\n' >"$work/rated.csv"
plants=("$work"/readme-*.csv "$work/rules.csv" "$work/rated.csv" tests/data/plants/*.csv tests/data/plants/*.txt
    tests/data/plants/*.xlsx tests/data/plants/*.ods tests/planner/data/plant.csv
    tests/fuzz/corpus/plant_file/* tests/fuzz/corpus/xlsx/* tests/fuzz/corpus/ods/*)
# Masters by their designation folded (spaces dropped), so that an option set splits on spaces.
optionSets=("--decimal-separator=," "--decimal-separator=. --commissioning"
    "--decimal-separator=, --master-ul=040 --check-cables --commissioning"
    "--decimal-separator=, --master=RelayW60" "--decimal-separator=. --master=SiemensWZC-P250"
    "--decimal-separator=, --master=WielandMBUSD --fault-ma=30 --commissioning")

# The answer of one build into DIR: standard output, error, exit status, the sheet's cells.
answer() {
    local program=$1 dir=$2 plant=$3 format=$4
    shift 4
    mkdir -p "$dir"
    if [ "$format" = xlsx ]; then
        "$program" plan "$@" --output "$dir/answer.xlsx" "$plant" >"$dir/out" 2>"$dir/err"
        echo $? >"$dir/status"
        [ -f "$dir/answer.xlsx" ] && unzip -p "$dir/answer.xlsx" xl/worksheets/sheet1.xml \
            xl/sharedStrings.xml xl/styles.xml >"$dir/cells" 2>/dev/null
        rm -f "$dir/answer.xlsx"
    elif [ "$format" = pdf ]; then
        "$program" plan "$@" --output "$dir/form.pdf" "$plant" >"$dir/out" 2>"$dir/err"
        echo $? >"$dir/status"
        [ -f "$dir/form.pdf" ] && pdftotext -layout "$dir/form.pdf" - |
            grep -v -E 'erstellt am [0-9]{2}\.[0-9]{2}\.[0-9]{4}' >"$dir/text"
        rm -f "$dir/form.pdf"
    else
        "$program" plan "$@" --format "$format" "$plant" >"$dir/out" 2>"$dir/err"
        echo $? >"$dir/status"
    fi
    # The errors name the build's own paths only through the plant's name.
}

differ=0
n=0
for plant in "${plants[@]}"; do
    [ -f "$plant" ] || continue
    for options in "${optionSets[@]}"; do
        for format in text csv json xlsx pdf; do
            n=$((n + 1))
            # shellcheck disable=SC2086
            answer "$old" "$work/old/$n" "$plant" "$format" $options
            # shellcheck disable=SC2086
            answer "$new" "$work/new/$n" "$plant" "$format" $options
            if ! diff -r "$work/old/$n" "$work/new/$n" >"$work/diff"; then
                echo "== $plant $options --format $format"
                head -n 40 "$work/diff"
                differ=1
            fi
            rm -rf "$work/old/$n" "$work/new/$n"
        done
    done
done
echo "$n answers compared"
exit $differ
