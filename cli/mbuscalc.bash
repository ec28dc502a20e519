# bash completion for mbuscalc: the commands, each command's own options, and file names after
# --output (those that chart, report, plan or diagram can write), the encodings a plant file may be in,
# and plant files (CSV, .xlsx, .ods, Excel's Unicode text) for plan. Loaded by bash-completion on first use.

_mbuscalc()
{
    local cur prev words cword split
    _init_completion -s || return

    # The command, and for sweep its page, are the first words that are neither an option nor
    # an option's value; after "--" every word is a text.
    local i command="" page=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        --) return ;;
        --output | --meters | --length | --meters-max | --decimal-separator | --format | \
            --encoding | --sheet | --master-ul | --master | --fault-ma | --distribution | --project | \
            --site | --planner | --revision | --bus) ((i++)) ;;
        -*) ;;
        *)
            if [[ -z $command ]]; then
                command=${words[i]}
            elif [[ $command == sweep && -z $page ]]; then
                page=${words[i]}
            fi
            ;;
        esac
    done

    case $prev in
    --output)
        case $command in
        chart) _filedir '@(svg|png)' ;;
        report) _filedir pdf ;;
        plan) _filedir '@(pdf|csv|json|txt|xlsx)' ;;
        diagram) _filedir '@(svg|png|pdf)' ;;
        *) _filedir ;;
        esac
        return
        ;;
    --decimal-separator)
        COMPREPLY=($(compgen -W ', .' -- "$cur"))
        return
        ;;
    --format)
        case $command in
        cables | masters) COMPREPLY=($(compgen -W 'text csv' -- "$cur")) ;;
        *) COMPREPLY=($(compgen -W 'text csv json xlsx' -- "$cur")) ;;
        esac
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W 'utf-8 utf-16le utf-16be windows-1252' -- "$cur"))
        return
        ;;
    --distribution)
        COMPREPLY=($(compgen -W 'end even' -- "$cur"))
        return
        ;;
    --meters | --length | --meters-max | --sheet | --master-ul | --master | --fault-ma | --project | \
        --site | --planner | --revision | --bus)
        return
        ;;
    esac
    $split && return

    if [[ $cur != -* ]]; then
        if [[ -z $command ]]; then
            COMPREPLY=($(compgen -W 'length count batch sweep chart report plan diagram cables masters' -- "$cur"))
        elif [[ $command == sweep && -z $page ]]; then
            COMPREPLY=($(compgen -W 'length count' -- "$cur"))
        elif [[ $command == plan || $command == diagram ]]; then
            _filedir '@(csv|xlsx|ods|txt)' # the plant file
        fi
        # Otherwise a text, a number of the user's: nothing to offer.
        return
    fi

    local options="--decimal-separator= --help"
    case $command in
    "") options+=" --version" ;;
    length | count) options+=" --json --" ;;
    sweep)
        case $page in
        length) options+=" --meters" ;;
        count) options+=" --length" ;;
        esac
        ;;
    chart) options+=" --meters-max --meters --length --output --master-ul --master --distribution" ;;
    report) options+=" --output --master-ul --distribution --master" ;;
    plan)
        options+=" --encoding --format --output --sheet --master-ul --master --fault-ma --check-cables"
        options+=" --commissioning --project --site --planner --revision"
        ;;
    diagram) options+=" --bus --output --encoding --sheet --master-ul" ;;
    cables | masters) options+=" --format" ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
} &&
    complete -F _mbuscalc mbuscalc
