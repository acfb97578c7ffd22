#!/usr/bin/env bash
# The window back end: with no display the game says so and stops instead of
# running unseen; on SDL's dummy drivers (a window and a sound card that show
# and play nothing) frames run and the game exits cleanly.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
tubesort="$BIN/src/app/tubesort"
fail=0

err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no_such_driver \
      timeout 60 "$tubesort" --frames 30 --data-dir "$d/data" 2>&1); rc=$?
if [[ $rc -ne 1 ]] || ! grep -q "use --headless" <<<"$err"; then
    echo "FAIL: no display -> exit $rc: $err"; fail=1
fi

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$tubesort" --frames 30 --data-dir "$d/data"; rc=$?
if [[ $rc -ne 0 ]]; then echo "FAIL: dummy window -> exit $rc"; fail=1; fi
exit $fail
