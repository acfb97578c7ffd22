#!/usr/bin/env bash
# Two copies of the game on one data folder: the second says the folder is in
# use and exits 1 without touching it; the first plays on and its save is whole.
set -euo pipefail
d=$(mktemp -d); trap 'kill "$first" 2>/dev/null || true; rm -rf "$d"' EXIT
game="$BIN/src/app/tubesort"
first=
"$game" --headless --autoplay 1-400 --data-dir "$d/data" >"$d/first.out" 2>"$d/first.log" &
first=$!
for _ in $(seq 1 600); do
    [ -f "$d/data/SaveData" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.05
done
[ -f "$d/data/SaveData" ] || { echo "the first copy never saved:"; cat "$d/first.log"; exit 1; }
kill -0 "$first" 2>/dev/null || { echo "the first copy ended before the second could start"; exit 1; }

rc=0; "$game" --headless --frames 30 --data-dir "$d/data" >"$d/second.out" 2>"$d/second.log" || rc=$?
[ "$rc" = 1 ] || { echo "the second copy exited $rc, not 1:"; cat "$d/second.log"; exit 1; }
expected="another copy of Tube Sort is using $d/data"
[ "$(cat "$d/second.log")" = "$expected" ] || {
    echo "the second copy said:"; cat "$d/second.log"; echo "expected: $expected"; exit 1; }

wait "$first" || { echo "the first copy failed:"; tail -20 "$d/first.log"; exit 1; }
first=
won=$(grep -c ' won in ' "$d/first.out")
[ "$won" = 400 ] || { echo "the first copy won $won levels, not 400"; exit 1; }
compact=$("$BIN/tools/jsoncat/jsoncat" <"$d/data/SaveData")
case "$compact" in
*'"UnlockMaxLevel":401'*) ;;
*) echo "the first copy's save is not its last: $compact"; exit 1 ;;
esac
! ls "$d/data" | grep -q '\.bad-' || { echo "something was set aside:"; ls "$d/data"; exit 1; }
