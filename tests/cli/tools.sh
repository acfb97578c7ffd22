#!/usr/bin/env bash
# Every tool speaks like a command-line tool: --help prints on stdout and exits
# 0; a bad value is named on stderr and the tool exits 2 without doing anything.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
levelgen="$BIN/tools/levelgen/levelgen"
fails=0

# expect CODE "FRAGMENT OF STDERR" COMMAND...
expect() {
    local want=$1 fragment=$2; shift 2
    local rc=0
    "$@" >"$d/out" 2>"$d/err" </dev/null || rc=$?
    if [[ $rc -ne $want ]] || ! grep -qF -- "$fragment" "$d/err"; then
        echo "FAIL: $* -> exit $rc (want $want), stderr:"; cat "$d/err"; fails=$((fails + 1))
    fi
}
# help COMMAND...: exit 0, usage on stdout, nothing on stderr
help() {
    local rc=0
    "$@" >"$d/out" 2>"$d/err" || rc=$?
    if [[ $rc -ne 0 ]] || ! grep -q 'usage' "$d/out" || [[ -s "$d/err" ]]; then
        echo "FAIL: $* -> exit $rc, stdout/stderr:"; cat "$d/out" "$d/err"; fails=$((fails + 1))
    fi
}

help "$levelgen" --help
help "$BIN/tools/jsoncat/jsoncat" --help
help "$BIN/tools/configpack/configpack" --help
help bash "$SRC/tools/levelgen/shipped_levels.sh" --help
help python3 "$SRC/tools/artgen/artgen.py" --help
help python3 "$SRC/tools/soundgen/soundgen.py" --help

gen=(--generate --count 3 --out "$d/levels.json")
expect 2 '--seed needs a whole number >= 0, not "x"' "$levelgen" "${gen[@]}" --seed x
expect 2 '--seed needs a whole number >= 0, not "12abc"' "$levelgen" "${gen[@]}" --seed 12abc
expect 2 '--seed needs a whole number >= 0, not "-1"' "$levelgen" "${gen[@]}" --seed -1
expect 2 '--threads needs a whole number from 1 to 256, not "abc"' "$levelgen" "${gen[@]}" --seed 1 --threads abc
expect 2 '--count needs a whole number from 2 to 1000000, not "0"' "$levelgen" --generate --seed 1 --count 0 --out "$d/levels.json"
expect 2 '--generate needs --seed S' "$levelgen" --generate --count 3 --out "$d/levels.json"
expect 2 '--empty needs a whole number from 0 to 18, not "many"' "$levelgen" --solve '[[1]]' --empty many
expect 2 'unknown argument "--fast"' "$levelgen" --verify "$d/levels.json" --fast
expect 2 'say what to do' "$levelgen"
[[ ! -e "$d/levels.json" ]] || { echo "FAIL: a refused command line wrote a file"; fails=$((fails + 1)); }
expect 2 'unknown argument "--ugly"' "$BIN/tools/jsoncat/jsoncat" --ugly
expect 2 'needs SOURCE.json KEYFILE OUTPUT' "$BIN/tools/configpack/configpack" only-one
expect 2 'takes no arguments, not "now"' bash "$SRC/tools/levelgen/shipped_levels.sh" now
if [[ -x "$BIN/tools/artgen/contact_sheet" ]]; then
    sheet="$BIN/tools/artgen/contact_sheet"
    help "$sheet" --help
    expect 2 'CELL needs a whole number from 8 to 2048, not "0"' "$sheet" "$d/s.png" 0 0 "$SRC/assets/UI/Icon_Coin.svg"
    expect 2 'COLUMNS needs a whole number from 1 to 256, not "x"' "$sheet" "$d/s.png" 64 x "$SRC/assets/UI/Icon_Coin.svg"
    [[ ! -e "$d/s.png" ]] || { echo "FAIL: contact_sheet wrote a picture for a bad size"; fails=$((fails + 1)); }
fi
exit $((fails > 0))
