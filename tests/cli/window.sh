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

# No display and no driver named: SDL would fall back to one that shows nothing
# (and the game would run unseen until killed); the game stops at once instead,
# with its one line and nothing from the display libraries.
start=$(date +%s%N)
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
      timeout 60 "$tubesort" --data-dir "$d/data" 2>&1); rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
if [[ $rc -ne 1 ]] || [[ "$err" != "tubesort: no display (use --headless)" ]]; then
    echo "FAIL: no display, no driver named -> exit $rc after $ms ms, said: $err"; fail=1
fi

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$tubesort" --frames 30 --data-dir "$d/data"; rc=$?
if [[ $rc -ne 0 ]]; then echo "FAIL: dummy window -> exit $rc"; fail=1; fi
exit $fail
