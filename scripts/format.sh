#!/usr/bin/env bash
# Formats every C++ file of the project with the committed .clang-format (clang-format 14):
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  list the files that differ and fail, changing nothing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
formatter="$(command -v clang-format-14 || command -v clang-format)"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    "$formatter" --dry-run --Werror "${files[@]}"
    echo "format: every file matches .clang-format"
else
    "$formatter" -i "${files[@]}"
fi
