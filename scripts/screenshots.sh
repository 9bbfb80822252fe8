#!/usr/bin/env bash
# Writes pictures of the viewer's window in its main states (the demo game, offscreen) into a
# folder, for people to look at; prints each file written:
#   scripts/screenshots.sh [DIR]        (default build/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/require.sh
require cmake ninja g++
dir="$(realpath -m "${1:-build/screenshots}")"
cmake --preset dev >/dev/null
cmake --build --preset dev --target orvane-screenshots
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The window never reads or writes the user's own settings.
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build/dev/tests/orvane-screenshots "$dir"
