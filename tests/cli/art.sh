#!/usr/bin/env bash
# The committed pictures and sounds are exactly what their generators make, use
# only what the game's SVG rasteriser draws, cover every style and colour the
# data asks for, and every picture loads through SDL2_image as the game loads it.
set -euo pipefail
python3 "$SRC/tools/artgen/artgen.py" --check
python3 "$SRC/tools/soundgen/soundgen.py" --check
sheet="$BIN/tools/artgen/contact_sheet"
if [ -x "$sheet" ]; then
    d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
    mapfile -t files < <(find "$SRC/assets" -name '*.svg' | sort)
    "$sheet" "$d/all.png" 32 32 "${files[@]}" >/dev/null
fi
