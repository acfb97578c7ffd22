#!/usr/bin/env bash
# The bot plays the shipped levels through the real game: every one of the first
# hundred is won, progress reaches the save document, and bad game data stops
# it with the reason.
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
game="$BIN/src/app/tubesort"

"$game" --headless --autoplay 1-100 --data-dir "$d/a" >"$d/out" 2>"$d/log" || {
    echo "autoplay 1-100 failed:"; tail -5 "$d/out"; tail -20 "$d/log"; exit 1; }
won=$(grep -c '^level [0-9]*: won in [0-9]* moves, [0-3] stars$' "$d/out")
[ "$won" = 100 ] || { echo "expected 100 won levels, got $won"; grep -v ' won in ' "$d/out"; exit 1; }

# A first start that wins levels 1 to 3 has unlocked level 4 in its save.
"$game" --headless --autoplay 1-3 --data-dir "$d/b" >"$d/out" 2>"$d/log" || {
    echo "autoplay 1-3 failed:"; cat "$d/out" "$d/log"; exit 1; }
save=$(find "$d/b" -name SaveData -type f | head -n 1)
[ -n "$save" ] || { echo "no SaveData in the data folder:"; find "$d/b"; exit 1; }
compact=$("$BIN/tools/jsoncat/jsoncat" <"$save")
case "$compact" in
*'"ModLevel":{'*'"UnlockMaxLevel":4'*) ;;
*) echo "SaveData does not unlock level 4: $compact"; exit 1 ;;
esac

# Game data that does not parse: exit code 3 and the reason, nothing played.
mkdir -p "$d/assets"
cp -r "$SRC/assets/." "$d/assets/"
printf '{"Level": [' >"$d/assets/Data.json"
rc=0; "$game" --headless --autoplay 1-3 --assets "$d/assets" --data-dir "$d/c" >"$d/out" 2>"$d/log" || rc=$?
[ "$rc" = 3 ] || { echo "bad data gave exit code $rc, not 3"; cat "$d/out" "$d/log"; exit 1; }
! grep -q ' won in ' "$d/out" || { echo "levels were played on bad data"; exit 1; }

# The bot starts where a player does: the main menu's play button opens the board.
grep -q 'autoplay: tapped play on the main menu' "$d/a/tubesort.log" || {
    echo "autoplay did not start from the main menu:"; grep -i autoplay "$d/a/tubesort.log" | head; exit 1; }
