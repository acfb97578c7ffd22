#!/usr/bin/env bash
# The shipped levels keep the board's rules and still come out of the
# committed seed; levelgen refuses bad tables and keeps other tables intact.
set -euo pipefail
source "$SRC/tools/levelgen/shipped_levels.sh"
gen="$BIN/tools/levelgen/levelgen"
data="$SRC/assets/Data.json"
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT

# Every shipped level: rules, uniqueness, solvable without the extra bottle.
if ! "$gen" --verify "$data" > "$d/verify.txt"; then
    grep BAD "$d/verify.txt" | head -n 20
    exit 1
fi
grep -q "^levels: $LEVEL_COUNT, bad: 0$" "$d/verify.txt"

# Dealing all of them takes minutes on two cores, so deal the first 600
# (every recipe up to eleven colours) and compare them row for row. Levels
# depend only on the seed and the levels before them, so a prefix matches.
"$gen" --generate --seed "$LEVEL_SEED" --count 600 --threads 2 --out "$d/prefix.json" > /dev/null
"$gen" --dump "$data" > "$d/all.txt"
head -n 600 "$d/all.txt" > "$d/shipped.txt"
"$gen" --dump "$d/prefix.json" > "$d/dealt.txt"
diff -q "$d/shipped.txt" "$d/dealt.txt"

# Writing the table replaces only "Level" and leaves the other tables byte for byte.
cat > "$d/doc.json" <<'JSON'
{
  "BallStyle_ID": {"Columes": ["ID", "Name", "Price"], "Values": [[1, "Classic", 0]]},
  "Level": {"Columes": ["ID"], "Values": [[99]]},
  "Wheel_ID": {"Columes": ["ID", "Type", "Count", "Power"], "Values": [[1, 0, 50, 10]]}
}
JSON
"$gen" --generate --seed 7 --count 12 --out "$d/doc.json" > /dev/null
grep -qF '"BallStyle_ID": {"Columes": ["ID", "Name", "Price"], "Values": [[1, "Classic", 0]]},' "$d/doc.json"
grep -qF '"Wheel_ID": {"Columes": ["ID", "Type", "Count", "Power"], "Values": [[1, 0, 50, 10]]}' "$d/doc.json"
"$gen" --verify "$d/doc.json" | grep -q "^levels: 12, bad: 0$"
[ "$(grep -c '"Level": {' "$d/doc.json")" = 1 ]

# A document broken elsewhere is left alone rather than written over.
printf '{"Wheel_ID": {"Columes": ["ID"], "Values": [[1,]]}}' > "$d/broken.json"
cp "$d/broken.json" "$d/broken.orig"
if "$gen" --generate --seed 7 --count 3 --out "$d/broken.json" 2> /dev/null; then
    echo "wrote into a broken document"; exit 1
fi
cmp -s "$d/broken.json" "$d/broken.orig"

# A table breaking the rules is refused, and each fault is named.
cat > "$d/bad.json" <<'JSON'
{"Level": {"Columes": ["ID", "Level", "BottleCount", "Row", "Column", "LevelInfo"], "Values": [
[1, 1, 2, 1, 2, "[[1,1,1],[1]]"],
[2, 2, 3, 1, 3, "[[2,1],[1,1,1],[2,2,2]]"],
[3, 3, 3, 1, 3, "[[2,2,2],[3,3,3,3]]"],
[5, 5, 2, 1, 2, "[[1,1,1,1,1]]"],
[6, 6, 18, 3, 6, "[[1,2],[1,1,1],[2,2,2]]"],
[7, 7, 3, 1, 3, "[[4,1],[1,1,1],[4,4,4]]"],
[8, 8, 2, 1, 2, "[[1,2,1,2],[2,1,2,1]]"],
[9, 9, 2, 1, 2, "[[13],[13,13,13]]"],
[10, 10, 1, 1, 1, "[[1,2],[2,1]]"]
]}}
JSON
if "$gen" --verify "$d/bad.json" > "$d/bad.txt"; then
    echo "a bad table passed"; exit 1
fi
for want in "level 1: the tutorial's guided moves do not win" "level 3: colour 2 occurs 3 times" \
    "IDs: 4 missing" "level 5: bottle 1 holds more than 4" "level 6: 18 bottles" \
    "level 7: same board as level 2" "level 8: cannot be solved" \
    "level 9: colour 13 has no ball sprite" "level 10: BottleCount 1 is below"; do
    grep -qF "$want" "$d/bad.txt" || { echo "missing: $want"; cat "$d/bad.txt"; exit 1; }
done

# Single layouts: a solution, and the failures.
"$gen" --solve '[[1,5],[1,1,1],[5,5,5]]' | grep -q "^2 moves (shortest)"
"$gen" --solve '[[1,1,1,2],"[2,2,2,1]"]' --empty 1 --shortest | grep -q "^3 moves (shortest)"
! "$gen" --solve '[[1,2,1,2],[2,1,2,1]]' > /dev/null
! "$gen" --solve '[[1,1,1]]' > /dev/null
! "$gen" --solve 'not a layout' 2> /dev/null
echo ok
