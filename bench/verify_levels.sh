#!/usr/bin/env bash
# Checking every shipped level (solve, replay the list, every rule) against
# the same check done with the plain depth-first search, in one run:
# instructions on one thread (valgrind's callgrind, exact and repeatable)
# and whole-process wall time on one thread and on every core (hyperfine,
# or repeated runs when it is missing).
#
#   bench/verify_levels.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]
#       (default build/bench; any preset works). A reference build of
#       another commit has its own --verify measured against the same plain
#       search, on one thread.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/bench}
gen="$build/tools/levelgen/levelgen"
data="$src/assets/Data.json"
[ -x "$gen" ] || { echo "no levelgen in $build (build it first)" >&2; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

plain=("$gen" --verify "$data" --search plain --threads 1)
one=("$gen" --verify "$data" --threads 1)
all=("$gen" --verify "$data")

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" > /dev/null 2> "$work/cg.err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err"
}
if command -v valgrind > /dev/null; then
    p=$(instructions "${plain[@]}")
    f=$(instructions "${one[@]}")
    awk -v p="$p" -v f="$f" 'BEGIN {
        printf "instructions, one thread: plain %.2f G, levelgen %.2f G: %.1fx fewer\n", p / 1e9, f / 1e9, p / f }'
    if [ -n "${2:-}" ]; then
        r=$(instructions "$2/tools/levelgen/levelgen" --verify "$data")
        awk -v p="$p" -v r="$r" 'BEGIN {
            printf "reference levelgen --verify: %.2f G: plain/reference %.2fx\n", r / 1e9, p / r }'
    fi
else
    echo "valgrind missing: no instruction counts"
fi

if command -v hyperfine > /dev/null; then
    hyperfine -N -w 1 -r 5 --export-json "$work/t.json" "${plain[*]}" "${one[*]}" "${all[*]}" > /dev/null 2>&1
    python3 - "$work/t.json" <<'PY'
import json, sys
r = [x["median"] for x in json.load(open(sys.argv[1]))["results"]]
print(f"wall time (median of 5): plain {r[0]*1e3:.0f} ms, levelgen one thread {r[1]*1e3:.0f} ms "
      f"({r[0]/r[1]:.1f}x), every core {r[2]*1e3:.0f} ms ({r[0]/r[2]:.1f}x)")
PY
else
    median() {
        local t=()
        for _ in 1 2 3 4 5; do
            local s=$(date +%s%N); "$@" > /dev/null; t+=($(( ($(date +%s%N) - s) / 1000000 )))
        done
        printf '%s\n' "${t[@]}" | sort -n | sed -n 3p
    }
    p=$(median "${plain[@]}"); o=$(median "${one[@]}"); a=$(median "${all[@]}")
    awk -v p="$p" -v o="$o" -v a="$a" 'BEGIN {
        printf "wall time (median of 5): plain %d ms, levelgen one thread %d ms (%.1fx), every core %d ms (%.1fx)\n",
            p, o, p / o, a, p / a }'
fi
