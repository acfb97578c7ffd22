#!/usr/bin/env bash
# Game data that does not parse stops start-up with a clear message and exit code 3,
# and leaves an existing save untouched.
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
# A resource folder that is the real one except for a broken "Data".
mkdir -p "$d/assets"
for f in "$SRC/assets"/*; do
    [ "$(basename "$f")" = "Data.json" ] || ln -s "$f" "$d/assets/"
done
printf '{"Level": {"Columes": ["ID"], "Values": [[1]' >"$d/assets/Data.json"
mkdir -p "$d/data"
printf '{"ModGame":{"keep":1}}' >"$d/data/SaveData"

set +e
"$BIN/src/app/tubesort" --headless --frames 120 --data-dir "$d/data" --assets "$d/assets" \
    >"$d/out" 2>"$d/err"
rc=$?
set -e
[ "$rc" -eq 3 ] || { echo "exit code $rc, expected 3"; cat "$d/out" "$d/err"; exit 1; }
grep -q 'the game data "Data" cannot be read' "$d/err" || {
    echo "no clear message on stderr:"; cat "$d/err"; exit 1; }
[ "$(cat "$d/data/SaveData")" = '{"ModGame":{"keep":1}}' ] || { echo "the save changed"; exit 1; }
