#!/usr/bin/env bash
# Where the log goes: the terminal gets warnings and errors only (everything
# with --verbose), the data folder's "tubesort.log" gets every line of the run,
# and the run before is kept as "tubesort.prev.log".
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
game="$BIN/src/app/tubesort"

"$game" --headless --frames 30 --data-dir "$d/data" >"$d/out" 2>"$d/err"
[ ! -s "$d/err" ] || { echo "a quiet run wrote to the terminal:"; cat "$d/err"; exit 1; }
grep -q '^[0-9-]* [0-9:.]* client: \[客户端\]初始化完成$' "$d/data/tubesort.log" || {
    echo "the log file lacks the start-up:"; cat "$d/data/tubesort.log"; exit 1; }
[ ! -e "$d/data/tubesort.prev.log" ] || { echo "a first run has no previous log"; exit 1; }

first=$(cat "$d/data/tubesort.log")
"$game" --headless --verbose --frames 30 --data-dir "$d/data" >"$d/out" 2>"$d/err"
grep -q '^client: \[客户端\]初始化完成$' "$d/err" || { echo "--verbose kept lines back:"; cat "$d/err"; exit 1; }
[ "$(cat "$d/data/tubesort.prev.log")" = "$first" ] || { echo "the previous run's log was not kept"; exit 1; }
"$game" --headless --frames 1 --data-dir "$d/data" 2>/dev/null
[ "$(ls "$d/data" | grep -c 'tubesort.*log')" = 2 ] || { echo "more than two logs kept:"; ls "$d/data"; exit 1; }
