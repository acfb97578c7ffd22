#!/usr/bin/env bash
# The bot playing levels through the real game headless: instructions
# (valgrind's callgrind, exact and repeatable) for a build and, when given,
# a reference build of another commit in the same run, and whether the two
# print the same results and leave the same save.
#
#   bench/autoplay.sh [BUILD_DIR [REFERENCE_BUILD_DIR [RANGE]]]
#       (default build/bench, no reference, levels 1-3000)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/bench}
ref=${2:-}
range=${3:-1-3000}
command -v valgrind > /dev/null || { echo "needs valgrind" >&2; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

measure() {  # build name
    local game="$1/src/app/tubesort"
    [ -x "$game" ] || { echo "no tubesort in $1 (build it first)" >&2; exit 2; }
    mkdir -p "$work/$2"
    valgrind --tool=callgrind --callgrind-out-file="$work/$2.cg" \
        "$game" --headless --autoplay "$range" --data-dir "$work/$2" > "$work/$2.txt" 2> "$work/$2.err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$2.err"
}
a=$(measure "$build" build)
echo "autoplay $range: $(awk -v a="$a" 'BEGIN { printf "%.2f G", a / 1e9 }') instructions ($build)"
if [ -n "$ref" ]; then
    r=$(measure "$ref" ref)
    awk -v a="$a" -v r="$r" 'BEGIN { printf "reference: %.2f G instructions; build/reference %.2f\n", r / 1e9, a / r }'
    cmp -s "$work/build.txt" "$work/ref.txt" && echo "results: the same" || echo "results: DIFFER"
    cmp -s "$work/build/SaveData" "$work/ref/SaveData" && echo "save: the same" || echo "save: DIFFERS"
fi
