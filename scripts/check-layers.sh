#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own:
#   base <- platform <- convert <- gamedata <- extract, find <- app
#   player uses base and platform (platform/qt included); platform/qt is platform's Qt part.
# Tools, benchmarks and fuzz targets may use everything but app.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

allowed() {
    case "$1" in
        src/base) echo "base" ;;
        src/platform) echo "base platform" ;;
        src/platform/qt) echo "base platform platform/qt" ;;
        src/convert) echo "base platform convert" ;;
        src/gamedata) echo "base platform convert gamedata" ;;
        src/extract) echo "base platform convert gamedata extract" ;;
        src/find) echo "base platform convert gamedata find" ;;
        src/player) echo "base platform platform/qt player" ;;
        src/app | src/app/*) echo "base platform platform/qt convert gamedata extract find player app" ;;
        tools/* | bench | fuzz) echo "base platform platform/qt convert gamedata extract find player" ;;
        *) echo "" ;;
    esac
}

# The folder a project include names: "platform/qt" or its first component.
included_folder() {
    case "$1" in
        platform/qt/*) echo "platform/qt" ;;
        */*) echo "${1%%/*}" ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    folder="$(dirname "$file")"
    allow=" $(allowed "$folder") "
    [ "$allow" = "  " ] && continue
    while IFS=: read -r line header; do
        target="$(included_folder "$header")"
        case "$target" in "" | testkit) continue ;; esac
        if [[ "$allow" != *" $target "* ]]; then
            echo "$file:$line: includes $header, above its layer ($folder may use:$allow)" >&2
            status=1
        fi
    done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(find src tools bench fuzz -name '*.cpp' -o -name '*.h' | sort)
[ "$status" -eq 0 ] && echo "layering: every include points down"
exit "$status"
