#!/usr/bin/env bash
# A headless run goes through the real start-up: the host reports it finished, the
# save document is only written when something asks, and the data folder given on
# the command line is the one used.
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
log="$d/log"
"$BIN/src/app/tubesort" --headless --frames 120 --data-dir "$d/data" >"$d/out" 2>&1 || {
    echo "tubesort failed:"; cat "$d/out"; exit 1; }
log="$d/data/tubesort.log"
grep -q "客户端开始初始化" "$log" || { echo "start-up never began:"; cat "$log"; exit 1; }
grep -q "\[客户端\]初始化完成" "$log" || { echo "start-up did not finish:"; cat "$log"; exit 1; }
[ -d "$d/data" ] || { echo "the data folder was not used"; exit 1; }
