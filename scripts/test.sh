#!/usr/bin/env bash
# Sets up, checks formatting and layering, then builds and runs every test twice: a normal build and one under
# AddressSanitizer + UndefinedBehaviorSanitizer; then runs every fuzz target for 20 s (also under both
# sanitizers). Named presets run only those presets' tests: scripts/test.sh dev
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
source scripts/require.sh
require cmake ninja g++ ctest
# Cheap checks first: formatting and the direction of includes.
scripts/format.sh --check
scripts/check-layers.sh

export QT_QPA_PLATFORM=offscreen
# Tests never read or write the user's own settings or data.
scratch="$(mktemp -d)"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
source scripts/sound-server.sh
start_sound_server "$scratch/runtime"
trap 'stop_sound_server; rm -rf "$scratch"' EXIT

# In the ASan + UBSan build a leak fails its test like any other report, and undefined behaviour
# stops the test at once (the build says so too, with -fno-sanitize-recover).
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

presets=(dev asan)
[ $# -gt 0 ] && presets=("$@")
for preset in "${presets[@]}"; do
    echo "=== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "=== $preset tests"
    ctest --preset "$preset"
done

# Every reader meets 20 s of generated input; a crash, a hang or a runaway allocation fails the run.
if [ $# -eq 0 ]; then
    echo "=== fuzz targets"
    scripts/fuzz.sh 20
fi
