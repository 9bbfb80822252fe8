#!/usr/bin/env bash
# Formats every C++ file of the project with the committed .clang-format (clang-format 14):
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  list the files that differ and fail, changing nothing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/require.sh
# Another version formats some constructs differently from the committed files.
require clang-format-14 git
listed="$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')" ||
    { echo "format.sh: git could not list the project's files" >&2; exit 1; }
[ -n "$listed" ] || { echo "format.sh: git lists no C++ files" >&2; exit 1; }
mapfile -t files <<<"$listed"
if [ "${1:-}" = "--check" ]; then
    clang-format-14 --dry-run --Werror "${files[@]}" ||
        { echo "format.sh: the files above differ from .clang-format; run scripts/format.sh" >&2; exit 1; }
    echo "format: every file matches .clang-format"
else
    clang-format-14 -i "${files[@]}"
fi
