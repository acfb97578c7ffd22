#!/usr/bin/env bash
# Headless start-up: `tubesort --headless --frames N`, N the fewest frames
# that reach the frame logging "[客户端]初始化完成". For a build and, when given, a reference build of
# another commit measured in the same run: instructions of the whole run
# (valgrind's callgrind, exact), its wall and CPU time (hyperfine, or
# repeated runs), and the time from launch to the logged line (the log's
# millisecond stamps), medians.
#
#   bench/startup.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]   (default build/bench)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
builds=("${1:-$src/build/bench}")
[ $# -ge 2 ] && builds+=("$2")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

for b in "${builds[@]}"; do
    game="$b/src/app/tubesort"
    [ -x "$game" ] || { echo "no tubesort in $b (build it first)" >&2; exit 2; }
    data="$work/data.$(basename "$b").$RANDOM"
    # The first starts make the data folder; the next ones are timed.
    frames=1
    until [ $frames -gt 10 ] || { "$game" --headless --frames $frames --data-dir "$data" > /dev/null 2>&1 &&
        grep -q "初始化完成" "$data/tubesort.log"; }; do frames=$((frames + 1)); done
    [ $frames -le 10 ] || { echo "$b: start-up did not finish in 10 frames" >&2; exit 1; }
    run=("$game" --headless --frames $frames --data-dir "$data")
    libs=$(ldd "$game" | wc -l)
    ins=-
    if command -v valgrind > /dev/null; then
        valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "${run[@]}" > /dev/null 2> "$work/cg.err"
        ins=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err")
    fi
    if command -v hyperfine > /dev/null; then
        hyperfine -N -w 3 -r 30 --export-json "$work/t.json" "${run[*]}" > /dev/null 2>&1
        read -r ms cpu < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f %.1f" % (r["median"]*1e3, (r["user"]+r["system"])*1e3))' "$work/t.json")
    else
        t=()
        for _ in $(seq 15); do
            s=$(date +%s%N); "${run[@]}" > /dev/null 2>&1; t+=($(( ($(date +%s%N) - s) / 1000 )))
        done
        ms=$(printf '%s\n' "${t[@]}" | sort -n | sed -n 8p | awk '{printf "%.1f", $1 / 1000}')
        cpu=-
    fi
    # Launch to the logged line, from the log's stamps (local time, ms).
    init=$(python3 - "$work" "${run[@]}" <<'PY'
import datetime, os, shutil, subprocess, sys, time
work, cmd = sys.argv[1], sys.argv[2:]
data = cmd[cmd.index("--data-dir") + 1]
spans = []
for _ in range(15):
    log = os.path.join(data, "tubesort.log")
    t0 = time.time()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for line in open(log, encoding="utf-8"):
        if "初始化完成" in line:
            stamp = datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
            spans.append((stamp.timestamp() - t0) * 1e3)
spans.sort()
print("%.0f" % spans[len(spans) // 2] if spans else "-")
PY
)
    echo "$b: $frames frames; $libs libraries linked, $ins instructions; whole run median $ms ms wall, $cpu ms CPU; launch to initialised $init ms"
done
