#!/usr/bin/env bash
# Whole-program comparison of jsoncat (our reader and writer) with the same
# parse and compact write done by RapidJSON (bench/jsoncat/rapidjson_cat.cpp),
# on the four document shapes: table, strings, doubles (generated, see
# bench/JsonShapes.h) and the shipped assets/Data.json.
#
# For each shape and program: instructions (callgrind, which repeat exactly),
# the median wall time of several runs and the peak resident memory, then the
# ratios ours/RapidJSON. Build first:
#   cmake --preset bench && cmake --build --preset bench -j 8
#   bench/json_cat.sh [build-dir]          (default build/bench)
# JSONCAT=path measures another jsoncat (an older build, say) as "ours";
# RUNS=n sets the timed runs (default 7); NO_CALLGRIND=1 skips instructions.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
case "${1:-}" in -h | --help)
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
esac
ours=${JSONCAT:-$build/tools/jsoncat/jsoncat}
ref=$build/bench/rapidjson_cat
shapes=$build/bench/json_shapes
runs=${RUNS:-7}
for program in "$ours" "$ref" "$shapes"; do
    [[ -x "$program" ]] || { echo "json_cat.sh: $program is missing; build the bench preset" >&2; exit 2; }
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "json_cat.sh: RUNS must be a positive number, not '$runs'" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$shapes" "$work"
cp "$root/assets/Data.json" "$work/data.json"

instructions() {  # program input
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$1" <"$2" >/dev/null 2>"$work/cg.log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.log"
}

timed() {  # program input -> "median-seconds peak-kB"
    local times=() i start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$1" <"$2" >/dev/null
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000))")
    done
    /usr/bin/time -f '%M' -o "$work/time" "$1" <"$2" >/dev/null
    printf '%s\n' "${times[@]}" | sort -n |
        awk -v peak="$(cat "$work/time")" '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1e6, peak }'
}

printf '%-8s %8s | %14s %14s %6s | %7s %7s %6s | %8s %8s %6s %6s %6s\n' shape MB \
    "instr ours" "instr rapid" ratio "s ours" "s rapid" ratio "kB ours" "kB rapid" ratio "in:ours" "rapid"
for shape in table strings doubles data; do
    input=$work/$shape.json
    bytes=$(stat -c %s "$input")
    if [[ -z "${NO_CALLGRIND:-}" ]]; then
        io=$(instructions "$ours" "$input")
        ir=$(instructions "$ref" "$input")
    else
        io=0 ir=1
    fi
    read -r to mo < <(timed "$ours" "$input")
    read -r tr mr < <(timed "$ref" "$input")
    awk -v s="$shape" -v b="$bytes" -v io="$io" -v ir="$ir" -v to="$to" -v tr="$tr" -v mo="$mo" -v mr="$mr" \
        'BEGIN { printf "%-8s %8.2f | %14.0f %14.0f %6.2f | %7.4f %7.4f %6.2f | %8d %8d %6.2f %6.1f %6.1f\n",
                 s, b / 1e6, io, ir, io / ir, to, tr, (tr > 0 ? to / tr : 0), mo, mr, mo / mr, mo * 1024 / b, mr * 1024 / b }'
done
