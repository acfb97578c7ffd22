#!/usr/bin/env bash
# Checking every shipped level (solve, replay the list, every rule) against
# the same check done with the plain depth-first search, in one run:
# instructions on one thread (valgrind's callgrind, exact and repeatable)
# and whole-process wall time on one thread and on every core (hyperfine,
# or repeated runs when it is missing), the best and the median of RUNS
# runs each (default 10), with the load average before and after: on a
# shared machine the best run is the one least disturbed by the others.
#
#   bench/verify_levels.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]
#       (default build/bench; any preset works). A reference build of
#       another commit has its own --verify measured in the same run, in
#       instructions and wall time, against the same plain search.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/bench}
ref=${2:-}
runs=${RUNS:-10}
gen="$build/tools/levelgen/levelgen"
data="$src/assets/Data.json"
[ -x "$gen" ] || { echo "no levelgen in $build (build it first)" >&2; exit 2; }
[ -z "$ref" ] || [ -x "$ref/tools/levelgen/levelgen" ] || {
    echo "no levelgen in $ref (build it first)" >&2
    exit 2
}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

plain=("$gen" --verify "$data" --search plain --threads 1)
one=("$gen" --verify "$data" --threads 1)
all=("$gen" --verify "$data")
names=(plain "levelgen one thread" "levelgen every core")
commands=("${plain[*]}" "${one[*]}" "${all[*]}")
if [ -n "$ref" ]; then
    names+=("reference one thread" "reference every core")
    commands+=("$ref/tools/levelgen/levelgen --verify $data --threads 1"
        "$ref/tools/levelgen/levelgen --verify $data")
fi

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" > /dev/null 2> "$work/cg.err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err"
}
if command -v valgrind > /dev/null; then
    p=$(instructions "${plain[@]}")
    f=$(instructions "${one[@]}")
    awk -v p="$p" -v f="$f" 'BEGIN {
        printf "instructions, one thread: plain %.2f G, levelgen %.2f G: %.1fx fewer\n", p / 1e9, f / 1e9, p / f }'
    if [ -n "$ref" ]; then
        r=$(instructions "$ref/tools/levelgen/levelgen" --verify "$data" --threads 1)
        awk -v p="$p" -v r="$r" 'BEGIN {
            printf "reference levelgen --verify: %.2f G: plain/reference %.1fx\n", r / 1e9, p / r }'
    fi
else
    echo "valgrind missing: no instruction counts"
fi

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average before the wall times: $(load)"
# One line per command: best and median in milliseconds.
if command -v hyperfine > /dev/null; then
    hyperfine -N -w 1 -r "$runs" --export-json "$work/t.json" "${commands[@]}" > /dev/null 2>&1
    python3 - "$work/t.json" > "$work/times" <<'PY'
import json, sys
for x in json.load(open(sys.argv[1]))["results"]:
    print(f"{min(x['times']) * 1e3:.1f} {x['median'] * 1e3:.1f}")
PY
else
    for c in "${commands[@]}"; do
        t=()
        for _ in $(seq "$runs"); do
            s=$(date +%s%N); $c > /dev/null; t+=($(( ($(date +%s%N) - s) / 100000 )))
        done
        printf '%s\n' "${t[@]}" | sort -n | awk '{ a[NR] = $1 }
            END { printf "%.1f %.1f\n", a[1] / 10, a[int((NR + 1) / 2)] / 10 }'
    done > "$work/times"
fi
echo "load average after: $(load)"
echo "wall time, best and median of $runs runs, and plain's time over each:"
i=0
while read -r best median; do
    [ $i -eq 0 ] && { pb=$best; pm=$median; }
    awk -v n="${names[$i]}" -v b="$best" -v m="$median" -v pb="$pb" -v pm="$pm" 'BEGIN {
        printf "  %-22s best %7.1f ms (%5.1fx), median %7.1f ms (%5.1fx)\n", n, b, pb / b, m, pm / m }'
    i=$((i + 1))
done < "$work/times"
