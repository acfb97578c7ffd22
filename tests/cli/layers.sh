#!/usr/bin/env bash
# Every #include in src/ keeps to the layer table the build wrote; and the check
# itself refuses each kind of wrong include, on a small tree of its own.
set -euo pipefail
check="$SRC/cmake/CheckLayers.cmake"
cmake -DTABLE="$BIN/layers.txt" -DSRC="$SRC/src" -P "$check"

d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
# low <- mid <- top, and side beside mid (it sees low only); low/bin is excluded
# from low and is a layer of its own that only top may use.
cat > "$d/table.txt" <<'TABLE'
low|low|low/bin|low
bin|low/bin||bin low
side|side||side low
mid|mid||mid low
top|top||top mid bin low
TABLE
mkdir -p "$d/src"/{low/bin,side,mid,top}
for f in low/A.h low/bin/B.h side/S.h mid/M.h top/T.h; do echo "#pragma once" > "$d/src/$f"; done

# file | included | expected message (empty: the include is allowed)
while IFS='|' read -r file inc want; do
    cp "$d/src/$file" "$d/keep"
    echo "#include \"$inc\"" >> "$d/src/$file"
    if out=$(cmake -DTABLE="$d/table.txt" -DSRC="$d/src" -P "$check" 2>&1); then
        [ -z "$want" ] || { echo "FAIL: $file including $inc passed"; exit 1; }
    else
        [ -n "$want" ] || { echo "FAIL: $file including $inc refused: $out"; exit 1; }
        grep -qF "$want" <<< "$out" || { echo "FAIL: $file including $inc: $out"; exit 1; }
    fi
    cp "$d/keep" "$d/src/$file"
done <<'CASES'
mid/M.h|low/A.h|
top/T.h|mid/M.h|
top/T.h|low/bin/B.h|
low/A.h|mid/M.h|layer low may not include layer mid
mid/M.h|top/T.h|layer mid may not include layer top
mid/M.h|side/S.h|layer mid may not include layer side
side/S.h|mid/M.h|layer side may not include layer mid
mid/M.h|low/bin/B.h|layer mid may not include layer bin
low/A.h|low/bin/B.h|layer low may not include layer bin
mid/M.h|../side/S.h|leaves its folder
mid/M.h|mid/Missing.h|names no header of any layer
mid/M.h|other/X.h|names no header of any layer
CASES

# A tree with no sources is an error, not a pass.
mkdir "$d/empty"
! cmake -DTABLE="$d/table.txt" -DSRC="$d/empty" -P "$check" > /dev/null 2>&1
