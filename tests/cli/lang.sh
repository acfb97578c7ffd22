#!/usr/bin/env bash
# --lang picks the language whatever the device says: the run logs the language it
# set and loads that language's dictionaries; a language the game is not written in
# is refused, named, with exit code 2. The texts scene runs in each language.
set -uo pipefail
d=$(mktemp -d); trap 'rm -rf "$d"' EXIT
tubesort="$BIN/src/app/tubesort"
fail=0

for lang in zht zh en; do
    log="$d/$lang.log"
    # The device says Simplified Chinese, so only the flag can make it anything else.
    if ! LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES= "$tubesort" --headless --verbose --lang "$lang" --frames 60 \
            --data-dir "$d/data-$lang" >"$log" 2>&1; then
        echo "FAIL: --lang $lang did not run:"; cat "$log"; fail=1; continue
    fi
    grep -q "设置语言:$lang\$" "$log" || { echo "FAIL: --lang $lang: language not set:"; cat "$log"; fail=1; }
    for dict in TolmoText ScriptText UITemplateText; do
        grep -q "$lang/$dict: [0-9]* texts" "$log" ||
            { echo "FAIL: --lang $lang: $dict not loaded from $lang/:"; cat "$log"; fail=1; }
    done
    if grep -q "没有找到" "$log"; then echo "FAIL: --lang $lang: something is missing:"; cat "$log"; fail=1; fi
done

# The developer scene of dictionary texts finds every key and resource in each language.
for lang in zht zh en; do
    log="$d/texts-$lang.log"
    if ! "$tubesort" --headless --scene texts --lang "$lang" --frames 300 --data-dir "$d/texts" \
            >"$log" 2>&1 || grep -q "没有找到" "$log"; then
        echo "FAIL: --scene texts --lang $lang:"; cat "$log"; fail=1
    fi
done

for bad in fr ZHT "" unkonwn; do
    err=$("$tubesort" --headless --frames 1 --data-dir "$d/bad" --lang "$bad" 2>&1 >/dev/null); rc=$?
    if [[ $rc -ne 2 || "$err" != *"\"$bad\""* ]]; then
        echo "FAIL: --lang '$bad' -> exit $rc: $err"; fail=1
    fi
done
exit $fail
