#!/usr/bin/env bash
# The arguments the shipped levels are dealt with. Run it (after building
# levelgen) to rewrite the "Level" table of assets/Data.json; the other
# tables of the file stay as they are. tests/cli/levels.sh sources it to
# check that the committed table still comes out of these arguments.
LEVEL_SEED=20261223
LEVEL_COUNT=3000

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    case "${1-}" in
        "") ;;
        --help|-h)
            echo "usage: tools/levelgen/shipped_levels.sh"
            echo "  deals the shipped levels (seed $LEVEL_SEED, $LEVEL_COUNT levels) into assets/Data.json"
            echo "  with the levelgen of build/ci (or \$LEVELGEN) and verifies them"
            exit 0 ;;
        *) echo "shipped_levels.sh: takes no arguments, not \"$1\" (see --help)" >&2; exit 2 ;;
    esac
    src=${SRC:-$(cd "$(dirname "$0")/../.." && pwd)}
    gen=${LEVELGEN:-$src/build/ci/tools/levelgen/levelgen}
    "$gen" --generate --seed "$LEVEL_SEED" --count "$LEVEL_COUNT" --out "$src/assets/Data.json"
    "$gen" --verify "$src/assets/Data.json" | tail -n 16
fi
