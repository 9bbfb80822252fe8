#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own:
#   base <- platform <- convert <- gamedata <- extract, find <- app
#   player uses base and platform (platform/qt included); platform/qt is platform's Qt part.
# Tools, benchmarks and fuzz targets may use everything but app. Includes are read however they
# are written ("..." or <...>, indented or not); a source file in a folder the check does not
# know fails, so that a new folder gets its place in the layers before it gets code. The build
# fences the same layers with its include roots (cmake/IncludeRoots.cmake); this check also
# catches what those cannot, an include found beside the including file ("../x/...", "qt/...").
#   scripts/check-layers.sh [ROOT]      (default: this project)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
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

# The layer a project include names: "platform/qt" or its first component, when that is one of
# the project's folders ("" for a library's header or one beside the file).
included_folder() {
    case "$1" in
        platform/qt/*) echo "platform/qt" ;;
        base/* | platform/* | convert/* | gamedata/* | extract/* | find/* | player/* | app/*)
            echo "${1%%/*}" ;;
        */*) [ "$2" = quoted ] && echo "${1%%/*}" || echo "" ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    folder="$(dirname "$file")"
    allow=" $(allowed "$folder") "
    if [ "$allow" = "  " ]; then
        echo "$file: in $folder, a folder the layers do not place (scripts/check-layers.sh)" >&2
        status=1
        continue
    fi
    while IFS=: read -r line quote header; do
        target="$(included_folder "$header" "$quote")"
        case "$target" in "" | testkit) continue ;; esac
        if [[ "$allow" != *" $target "* ]]; then
            echo "$file:$line: includes $header, above its layer ($folder may use:$allow)" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
        sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:quoted:\2/;
                s/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1:angled:\2/')
done < <(find src tools bench fuzz -name '*.cpp' -o -name '*.h' | sort)
[ "$status" -eq 0 ] && echo "layering: every include points down"
exit "$status"
