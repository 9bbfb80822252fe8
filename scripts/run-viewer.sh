#!/usr/bin/env bash
# Sets up, builds the viewer (Release) and starts it; on the demo game when no game is installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
source scripts/require.sh
require cmake ninja g++
cmake --preset release >/dev/null
cmake --build --preset release

viewer="$root/build/release/src/app/orvane-viewer"
reg="${XDG_CONFIG_HOME:-$HOME/.config}/orvane-viewer/registry.reg"
if ! grep -qs '^"Root"=' "$reg"; then
    # No install folder recorded: the demo game is named for this run only. Started inside the
    # game instead, the viewer would keep a copy of its root archive, and every later start
    # elsewhere would show that copy's folders as missing.
    demo="$root/build/demo-game"
    "$root/build/release/tools/orvane-mkdemo" "$demo"
    echo "No Orvane install folder recorded: showing the demo game in $demo"
    exec "$viewer" --game "$demo" "$@"
fi
exec "$viewer" "$@"
