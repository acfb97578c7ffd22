#!/usr/bin/env bash
# The data folder named on the command line: a file there is a bad value (exit
# 2, named); a folder that cannot be written is said once at start and the game
# plays on without saving, instead of reporting a failed save twice per level.
set -euo pipefail
d=$(mktemp -d); trap 'chmod -R u+w "$d" 2>/dev/null; rm -rf "$d"' EXIT
game="$BIN/src/app/tubesort"

printf 'not a folder' >"$d/file"
rc=0; err=$("$game" --headless --frames 5 --data-dir "$d/file" 2>&1 >/dev/null) || rc=$?
[ "$rc" = 2 ] || { echo "a file as --data-dir gave exit $rc, not 2: $err"; exit 1; }
[ "$(printf '%s\n' "$err" | grep -c '')" = 1 ] || { echo "more than one line: $err"; exit 1; }
grep -qF -- "$d/file" <<<"$err" || { echo "the message does not name the value: $err"; exit 1; }
[ "$(cat "$d/file")" = "not a folder" ] || { echo "the file was changed"; exit 1; }

# A folder the player may read but not write. Root writes anywhere, so root
# plays as nobody.
chmod 755 "$d"
mkdir "$d/ro"
chmod 555 "$d/ro"
as=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "setpriv is needed to run this check as root"; exit 1; }
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
rc=0
"${as[@]}" "$game" --headless --autoplay 1-3 --data-dir "$d/ro" >"$d/out" 2>"$d/err" || rc=$?
[ "$rc" = 0 ] || { echo "an unwritable folder gave exit $rc:"; cat "$d/err"; exit 1; }
[ "$(grep -c ' won in ' "$d/out")" = 3 ] || { echo "the levels were not played:"; cat "$d/out"; exit 1; }
[ "$(grep -c 'not writable' "$d/err")" = 1 ] || { echo "not said once at start:"; cat "$d/err"; exit 1; }
! grep -qi 'sav' "$d/err" || { echo "save errors reached the terminal:"; cat "$d/err"; exit 1; }
[ -z "$(ls -A "$d/ro")" ] || { echo "files appeared in the folder:"; ls -A "$d/ro"; exit 1; }
