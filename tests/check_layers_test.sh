#!/usr/bin/env bash
# The layer check catches an include that points up however it is written, and code in a folder
# it does not place; a tree without either passes.
set -uo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/scripts/check-layers.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A tree of two layers: convert below gamedata.
plant() {
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/src/convert" "$scratch/tree/src/gamedata"
    mkdir -p "$scratch/tree/tools" "$scratch/tree/bench" "$scratch/tree/fuzz"
    printf '#include "convert/a.h"\n#include <vector>\n' >"$scratch/tree/src/gamedata/b.cpp"
    printf '#pragma once\n' >"$scratch/tree/src/convert/a.h"
    [ $# -eq 0 ] && return
    mkdir -p "$(dirname "$scratch/tree/$1")" && printf '%b' "$2" >"$scratch/tree/$1"
}

failures=0
expect() {  # expect STATUS WHAT
    local out status
    out="$("$check" "$scratch/tree" 2>&1)"
    status=$?
    if [ "$status" -ne "$1" ]; then
        echo "FAILED: $2: status $status, expected $1; said: $out"
        failures=$((failures + 1))
    fi
}

plant
expect 0 "a tree whose includes point down"
plant src/convert/up.cpp '#include <gamedata/b.h>\n'
expect 1 "an angle-bracket include that points up"
plant src/convert/up.cpp '  #  include "gamedata/b.h"\n'
expect 1 "an indented include that points up"
# The build's include roots cannot stop these: a quoted include is looked up beside the file.
plant src/convert/up.cpp '#include "../gamedata/b.h"\n'
expect 1 "an include that climbs out of its folder"
plant src/platform/p.cpp '#include "qt/w.h"\n'
expect 1 "platform reaching into platform/qt beside it"
plant src/convert/deeper/up.cpp '#include "convert/a.h"\n'
expect 1 "a file in a folder the layers do not place"
plant src/index/index.cpp '#include "gamedata/b.h"\n'
expect 1 "a new folder beside the others"
exit "$failures"
