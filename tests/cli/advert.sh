#!/usr/bin/env bash
# The desktop device's simulated adverts through the whole game: a rewarded
# video left to run answers "Status" true once it has gone, an interstitial
# waits for its close button, and a bad kind is refused by name.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
game="$BIN/src/app/tubesort"
fail=0

# Start-up, the settling frames, five seconds of video and its closing moment fit
# in 500 frames; the rest leave the device thread time to answer on a busy machine.
"$game" --headless --frames 200000 --simulate-advert video --data-dir "$d/video" >/dev/null 2>&1
log="$d/video/tubesort.log"
if ! grep -q 'advert: video start {}' "$log" || ! grep -q 'advert: video finish {"Status":true}' "$log" ||
    ! grep -q 'device: video: watched to the end' "$log"; then
    echo "FAIL: a video left to run did not pay:"; grep -E 'advert|device' "$log"; fail=1
fi

# Nobody taps the close button: after its wait an interstitial is still up.
"$game" --headless --frames 2000 --simulate-advert inter --data-dir "$d/inter" >/dev/null 2>&1
log="$d/inter/tubesort.log"
if ! grep -q 'advert: interstitial start {}' "$log" || grep -q 'interstitial finish' "$log"; then
    echo "FAIL: an interstitial closed by itself:"; grep -E 'advert|device' "$log"; fail=1
fi

"$game" --headless --frames 120 --simulate-advert banner --data-dir "$d/banner" >/dev/null 2>&1
grep -q 'device: banner shown' "$d/banner/tubesort.log" || { echo "FAIL: no banner"; fail=1; }

err=$("$game" --headless --simulate-advert movie 2>&1 >/dev/null); rc=$?
if [[ $rc -ne 2 ]] || ! grep -q '"movie"' <<<"$err"; then
    echo "FAIL: --simulate-advert movie -> exit $rc: $err"; fail=1
fi
exit $fail
