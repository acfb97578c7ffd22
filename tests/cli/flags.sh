#!/usr/bin/env bash
# Bad command lines end with exit code 2 and exactly one line on stderr;
# --help and good flag combinations exit 0.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
tubesort="$BIN/src/app/tubesort"
fail=0

expect_bad() {
    local err rc lines
    err=$("$tubesort" "$@" 2>&1 >/dev/null); rc=$?
    lines=$(printf '%s' "$err" | grep -c '')
    if [[ $rc -ne 2 || $lines -ne 1 ]]; then
        echo "FAIL: tubesort $* -> exit $rc, $lines stderr lines: $err"; fail=1
    fi
}

expect_bad --bogus
expect_bad --headless --frames
expect_bad --headless --frames -3
expect_bad --headless --frames 12x
expect_bad --headless --seed -1
expect_bad --headless --seed abc
expect_bad --headless --level 0
expect_bad --headless --level x3
expect_bad --headless --data-dir=
expect_bad --headless --help=yes
expect_bad --headless --frames 1 --data-dir "$d" --scene NoSuchScene
expect_bad stray-word
expect_bad --headless --open ,UI/AlphaBGBlock
expect_bad --headless --open ../secret
expect_bad --headless --store sometimes

out=$("$tubesort" --help 2>/dev/null); rc=$?
if [[ $rc -ne 0 ]] || ! grep -q -- '--frames N' <<<"$out"; then
    echo "FAIL: --help -> exit $rc: $out"; fail=1
fi

if ! "$tubesort" --headless --frames=30 --seed 7 --scene Menu --data-dir "$d/run" 2>/dev/null; then
    echo "FAIL: a good command line did not exit 0"; fail=1
fi
# Screens asked for with --open open on the menu once start-up ends; one that does
# not exist is named on the terminal.
err=$("$tubesort" --headless --frames 30 --data-dir "$d/open" --open UI/AlphaBGBlock,UI/WaitingDialog 2>&1 >/dev/null)
if [[ -n "$err" ]] || ! grep -q -- '--open UI/WaitingDialog' "$d/open/tubesort.log"; then
    echo "FAIL: --open of two screens: $err"; fail=1
fi
err=$("$tubesort" --headless --frames 30 --data-dir "$d/open2" --open UI/NoSuchDialog 2>&1 >/dev/null)
if ! grep -q 'UI/NoSuchDialog' <<<"$err"; then
    echo "FAIL: --open of a missing screen said nothing: $err"; fail=1
fi
exit $fail
