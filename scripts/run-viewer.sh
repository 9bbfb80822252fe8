#!/usr/bin/env bash
# Sets up, builds the viewer (Release) and starts it; on the demo game when no game is installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

viewer="$root/build/release/src/app/orvane-viewer"
reg="${XDG_CONFIG_HOME:-$HOME/.config}/orvane-viewer/registry.reg"
if ! grep -qs '^"Root"=' "$reg"; then
    # No install folder recorded: the viewer looks in the current folder, so start it in the
    # demo game.
    demo="$root/build/demo-game"
    "$root/build/release/tools/orvane-mkdemo" "$demo"
    echo "No Orvane install folder recorded: showing the demo game in $demo"
    cd "$demo"
fi
exec "$viewer" "$@"
