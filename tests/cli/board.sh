#!/usr/bin/env bash
# The developer board scene runs headless and builds the current level; the
# autoplay bot wins the first levels through the real controller and says so
# per level, and refuses (exit 2) a range past the catalogue's last level.
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
log="$d/log"
"$BIN/src/app/tubesort" --headless --verbose --scene board --frames 60 --data-dir "$d/data" >"$log" 2>&1 || {
    echo "the board scene failed:"; cat "$log"; exit 1; }
grep -q "LevelStart level=1" "$log" || { echo "no level was built:"; cat "$log"; exit 1; }

"$BIN/src/app/tubesort" --headless --autoplay 1-12 --data-dir "$d/data" >"$d/out" 2>"$log" || {
    echo "autoplay failed:"; cat "$d/out" "$log"; exit 1; }
[ "$(grep -c '^level [0-9]*: won in [0-9]* moves, [0-3] stars$' "$d/out")" = 12 ] || {
    echo "expected 12 won levels:"; cat "$d/out"; exit 1; }
grep -q '^level 1: won in 1 moves, 3 stars$' "$d/out" || { cat "$d/out"; exit 1; }

# A range past the last level is refused before anything is played: exit code
# 2 and the range named, rather than a row of unplayable levels.
rc=0; "$BIN/src/app/tubesort" --headless --autoplay 2999-3001 --data-dir "$d/data" >"$d/out" 2>"$log" || rc=$?
[ "$rc" = 2 ] || { echo "autoplay past the last level gave exit code $rc, not 2"; cat "$d/out" "$log"; exit 1; }
grep -q '"2999-3001"' "$log" || { echo "the refusal does not name the range:"; cat "$log"; exit 1; }
! grep -q '^level ' "$d/out" || { echo "levels were played past the last one:"; cat "$d/out"; exit 1; }

# A range that is not A-B with 1 <= A <= B is a command-line error.
for bad in 5-2 0-3 x-4 7; do
    rc=0; "$BIN/src/app/tubesort" --headless --autoplay "$bad" >/dev/null 2>&1 || rc=$?
    [ "$rc" = 2 ] || { echo "--autoplay $bad gave exit code $rc, not 2"; exit 1; }
done
