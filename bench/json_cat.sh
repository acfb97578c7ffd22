#!/usr/bin/env bash
# Whole-program comparison of jsoncat (our reader and writer) with the same
# parse and compact write done by RapidJSON (bench/jsoncat/rapidjson_cat.cpp),
# on the four document shapes: table, strings, doubles (generated, see
# bench/JsonShapes.h) and the shipped assets/Data.json.
#
# For each shape and program: instructions (callgrind, which repeat exactly),
# the best wall and CPU (user + system) time of several runs (the machine is
# shared: the best run is the one least disturbed) and the peak resident
# memory (the median of up to nine runs), then the ratios ours/RapidJSON.
# Build first:
#   cmake --preset bench && cmake --build --preset bench -j 8
#   bench/json_cat.sh [build-dir]          (default build/bench)
# JSONCAT=path measures another jsoncat (an older build, say) as "ours";
# RUNS=n sets the timed runs (default 15); NO_CALLGRIND=1 skips instructions.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
case "${1:-}" in -h | --help)
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
esac
ours=${JSONCAT:-$build/tools/jsoncat/jsoncat}
ref=$build/bench/rapidjson_cat
shapes=$build/bench/json_shapes
runs=${RUNS:-15}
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

timed() {  # program input -> "wall-s cpu-s" (the best of $runs runs), then "peak-kB"
    python3 - "$1" "$2" "$runs" <<'PY'
import resource, subprocess, sys, time
program, path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
walls, cpus = [], []
for _ in range(runs):
    with open(path, "rb") as stdin:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run([program], stdin=stdin, stdout=subprocess.DEVNULL, check=True)
        walls.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
print(f"{min(walls):.4f} {min(cpus):.4f}")
PY
    # The peak of the program alone (the children's figure above would also
    # count the forked interpreter): the median of up to nine runs, as pages
    # mapped at start-up vary by some 100 kB from run to run.
    local peaks=() n=$((runs < 9 ? runs : 9))
    for ((i = 0; i < n; ++i)); do
        /usr/bin/time -f '%M' -o "$work/time" "$1" <"$2" >/dev/null
        peaks+=("$(cat "$work/time")")
    done
    printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((n + 1) / 2))p"
}

printf '%-8s %6s | %11s %11s %5s | %7s %7s %5s | %7s %7s %5s | %7s %7s %5s %5s %5s\n' shape MB \
    "Ir ours" "Ir rapid" ratio "wall s" "rapid" ratio "cpu s" "rapid" ratio \
    "kB ours" "rapid" ratio "x in" "rapid"
for shape in table strings doubles data; do
    input=$work/$shape.json
    bytes=$(stat -c %s "$input")
    if [[ -z "${NO_CALLGRIND:-}" ]]; then
        io=$(instructions "$ours" "$input")
        ir=$(instructions "$ref" "$input")
    else
        io=0 ir=1
    fi
    { read -r to co; read -r mo; } < <(timed "$ours" "$input")
    { read -r tr cr; read -r mr; } < <(timed "$ref" "$input")
    awk -v s="$shape" -v b="$bytes" -v io="$io" -v ir="$ir" -v to="$to" -v tr="$tr" -v mo="$mo" -v mr="$mr" \
        -v co="$co" -v cr="$cr" \
        'BEGIN { printf "%-8s %6.2f | %11.0f %11.0f %5.2f | %7.4f %7.4f %5.2f | %7.4f %7.4f %5.2f | %7d %7d %5.2f %5.1f %5.1f\n",
                 s, b / 1e6, io, ir, io / ir, to, tr, to / tr, co, cr, (cr > 0 ? co / cr : 0),
                 mo, mr, mo / mr, mo * 1024 / b, mr * 1024 / b }'
done
