#!/usr/bin/env bash
# mbuscalc's bash completion, driven as bash drives it: for each line up to the cursor, the
# words offered. Usage: completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
touch plan.svg plan.png plan.pdf notes.txt plant.csv plant.xlsx plant.ods
mkdir out

source /usr/share/bash-completion/bash_completion
source "$completion" || exit 1
# Only a real completion may set its options; here they change nothing that is compared.
compopt() { :; }

# The words offered for a line that ends at the cursor, sorted, on one line. Words are split
# as bash splits them, "=" standing alone.
offered() {
    local line=$1 spaced=${1//=/ = }
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$spaced"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mbuscalc mbuscalc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

failures=0
check() {
    local got
    got=$(offered "$1")
    if [[ $got != "$2" ]]; then
        echo "FAIL: '$1' offers '$got', expected '$2'" >&2
        failures=$((failures + 1))
    fi
}

check 'mbuscalc ' 'batch cables chart count diagram length masters plan report sweep'
check 'mbuscalc s' 'sweep'
check 'mbuscalc --' '--decimal-separator= --help --version'
check 'mbuscalc --decimal-separator=' ', .'
check 'mbuscalc --decimal-separator=, sweep ' 'count length'
check 'mbuscalc --decimal-separator , sweep c' 'count'
check 'mbuscalc sweep length 75 50 --' '--decimal-separator= --help --meters'
check 'mbuscalc sweep count 75 50 --' '--decimal-separator= --help --length'
check 'mbuscalc length --' '-- --decimal-separator= --help --json'
check 'mbuscalc count --j' '--json'
check 'mbuscalc batch --' '--decimal-separator= --help'
check 'mbuscalc report 75 50 50 2 --' '--decimal-separator= --distribution --help --master --master-ul --output'
check 'mbuscalc report 75 50 50 2 --distribution ' 'end even'
# Texts are the user's numbers, and after "--" every word is one.
check 'mbuscalc length 75 ' ''
check 'mbuscalc length -- -' ''
# The value of an option is no command or page.
check 'mbuscalc chart --meters-max 250 --o' '--output'
check 'mbuscalc chart --meters ' ''
check 'mbuscalc chart 75 50 --' '--decimal-separator= --distribution --help --length --master --master-ul --meters --meters-max --output'
check 'mbuscalc chart --master-ul 40 75 50 --o' '--output'
check 'mbuscalc chart 75 50 --length ' ''
check 'mbuscalc chart 75 50 --length 2 --o' '--output'
check 'mbuscalc sweep length --meters 1..9 ' ''
# After --output, the files the command can write and the folders to look in.
check 'mbuscalc chart 75 50 --output ' 'out plan.png plan.svg'
check 'mbuscalc report 75 50 50 2 --output=' 'out plan.pdf'
check 'mbuscalc report --output p' 'plan.pdf'
# plan: its options, its formats, the plant file, and what --output can write.
check 'mbuscalc plan --' '--check-cables --commissioning --decimal-separator= --encoding --fault-ma --format --help --master --master-ul --output --planner --project --revision --sheet --site'
check 'mbuscalc plan --format ' 'csv json text xlsx'
check 'mbuscalc plan --format csv ' 'notes.txt out plant.csv plant.ods plant.xlsx'
check 'mbuscalc plan plant.csv --output ' 'notes.txt out plan.pdf plant.csv plant.xlsx'
check 'mbuscalc plan --encoding ' 'utf-16be utf-16le utf-8 windows-1252'
check 'mbuscalc plan --encoding w' 'windows-1252'
# The value of --sheet, --master-ul or --project is the user's; after it, the plant file.
check 'mbuscalc plan --sheet ' ''
check 'mbuscalc plan --sheet Anlage p' 'plant.csv plant.ods plant.xlsx'
check 'mbuscalc plan --master-ul ' ''
check 'mbuscalc plan --project Süd p' 'plant.csv plant.ods plant.xlsx'
# diagram: its options, the bus's name the user's own, and the pictures it writes.
check 'mbuscalc diagram --' '--bus --decimal-separator= --encoding --help --master-ul --output --sheet'
check 'mbuscalc diagram --bus ' ''
check 'mbuscalc diagram --bus Nord p' 'plant.csv plant.ods plant.xlsx'
check 'mbuscalc diagram plant.csv --output ' 'out plan.pdf plan.png plan.svg'
# cables: its format, nothing else to name.
check 'mbuscalc cables --' '--decimal-separator= --format --help'
check 'mbuscalc cables --format ' 'csv text'
# masters: the same.
check 'mbuscalc masters --' '--decimal-separator= --format --help'
check 'mbuscalc masters --format ' 'csv text'
check 'mbuscalc m' 'masters'

if ((failures > 0)); then
    exit 1
fi
echo PASS
