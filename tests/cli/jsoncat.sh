#!/usr/bin/env bash
# jsoncat prints the game's compact (or pretty) JSON text, or the reader's
# message and exit status 1 for text that is not JSON.
set -euo pipefail
cat="$BIN/tools/jsoncat/jsoncat"
fail() { echo "jsoncat: $*" >&2; exit 1; }

check() {  # input, expected stdout, [flag]
    local got
    got=$(printf '%s' "$1" | "$cat" ${3:-}) || fail "exit $? for: $1"
    [[ "$got" == "$2" ]] || fail "for: $1
  want: $2
  got:  $got"
}

check "{'a':[1,2.0,1e39]}" '{"a":[1,2.0,1E+39]}'
check '{ "v" : 0.1, /* note */ "s": "caf\u00e9\n" }' '{"v":0.1,"s":"caf\u00E9\n"}'
check '["\ud83d\ude00", 3000000000, -0.5]' '["\uD83D\uDE00",3000000000,-0.5]'
check "{'a':{'b':[]}}" $'{\n\t"a": {\n\t\t"b": [\n\t\t]\n\t}\n}' --pretty

rejects() {  # input, expected stderr
    local err status=0
    err=$(printf '%s' "$1" | "$cat" 2>&1 >/dev/null) || status=$?
    [[ $status -eq 1 ]] || fail "exit $status (want 1) for: $1"
    [[ "$err" == "$2" ]] || fail "for: $1
  want: $2
  got:  $err"
}

rejects "{'a':1" "Input doesn't evaluate to proper JSON text"
rejects '[1,]' "Invalid token ']' in input string"
rejects '[@]' "Invalid character '@' in input string"
rejects '7' "Invalid token '7' in input string"

# Options: --help succeeds, a wrong one is named and exits 2
"$cat" --help | grep -q "usage: jsoncat" || fail "--help prints no usage"
status=0
err=$("$cat" --bogus 2>&1 </dev/null) || status=$?
[[ $status -eq 2 && "$err" == *'"--bogus"'* ]] || fail "--bogus: exit $status, $err"

# A document larger than the output blocks comes out whole
big="[$(seq -s, 1 40000)]"
[[ "$(printf '%s' "$big" | "$cat")" == "$big" ]] || fail "a large document changed"
