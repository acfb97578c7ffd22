#!/usr/bin/env bash
# Our JSON parse (parse and drop the tree, bench/json.cpp) of one build
# against another, in one run: both bench_json binaries take turns, ROUNDS
# times, and the medians of each are compared per document shape. For a
# change to the parser or the node pool: build the old commit's bench preset
# into another folder first.
#
#   bench/json_parse_ab.sh OLD_BUILD_DIR [NEW_BUILD_DIR]   (default build/bench)
#   ROUNDS=n sets the turns (default 5); each turn takes 5 repetitions.
set -euo pipefail
case "${1:-}" in
-h | --help | "")
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    [[ -n "${1:-}" ]] && exit 0 || exit 2
    ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
old=$1/bench/bench_json
new=${2:-$root/build/bench}/bench/bench_json
rounds=${ROUNDS:-5}
for b in "$old" "$new"; do
    [[ -x "$b" ]] || { echo "json_parse_ab.sh: $b is missing; build the bench preset" >&2; exit 2; }
done
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "json_parse_ab.sh: ROUNDS must be a positive number, not '$rounds'" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((r = 0; r < rounds; ++r)); do
    for side in old new; do
        bin=$old
        [[ $side == new ]] && bin=$new
        "$bin" --benchmark_filter='Parse/.*/ours' --benchmark_repetitions=5 \
            --benchmark_report_aggregates_only=true --benchmark_out="$work/run.csv" \
            --benchmark_out_format=csv >/dev/null 2>&1
        # name, iterations, real time, cpu time, unit (ms)
        awk -F, -v s="$side" '$1 ~ /_median"$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print s, $1, $3 }' \
            "$work/run.csv" >>"$work/times"
    done
done
python3 - "$work/times" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    side, name, t = line.split()
    times.setdefault(name, {}).setdefault(side, []).append(float(t))
print(f"{'parse and drop (median)':24} {'old ms':>8} {'new ms':>8} {'new/old':>8}")
for name, sides in times.items():
    o, n = statistics.median(sides["old"]), statistics.median(sides["new"])
    print(f"{name:24} {o:8.3f} {n:8.3f} {n / o:8.3f}")
PY
