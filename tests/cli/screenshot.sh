#!/usr/bin/env bash
# --screenshot draws offscreen with no display at all and writes a 720x1280
# PNG; a file that cannot be written fails with exit code 1.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
tubesort="$BIN/src/app/tubesort"
fail=0

# No X server, no Wayland, and a video driver that does not exist: nothing may reach for a display.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no_such_driver \
    "$tubesort" --screenshot "$d/shot.png" --frames 3 --data-dir "$d/data"; rc=$?
if [[ $rc -ne 0 ]]; then echo "FAIL: screenshot exit $rc"; fail=1; fi
size=$(python3 -c '
import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", head[16:24]))' "$d/shot.png" 2>&1)
if [[ "$size" != "720x1280" ]]; then echo "FAIL: screenshot is $size"; fail=1; fi

# Without --frames one frame is drawn; the run still ends.
timeout 60 "$tubesort" --screenshot "$d/one.png" --data-dir "$d/data"; rc=$?
if [[ $rc -ne 0 || ! -s "$d/one.png" ]]; then echo "FAIL: screenshot without --frames: exit $rc"; fail=1; fi

err=$("$tubesort" --screenshot "$d/no/such/folder/shot.png" --frames 1 --data-dir "$d/data" 2>&1); rc=$?
if [[ $rc -ne 1 ]] || ! grep -q "not written" <<<"$err"; then
    echo "FAIL: unwritable screenshot -> exit $rc: $err"; fail=1
fi

err=$("$tubesort" --screenshot 2>&1); rc=$?
if [[ $rc -ne 2 ]]; then echo "FAIL: --screenshot without a file -> exit $rc"; fail=1; fi
exit $fail
