#!/usr/bin/env bash
# The executable starts, runs headless frames and exits cleanly.
set -euo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
"$BIN/src/app/tubesort" --headless --frames 120 --data-dir "$d"
