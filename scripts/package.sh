#!/usr/bin/env bash
# Builds the Debian package of the viewer (Release) into build/package/ and prints its path.
# Install it with: sudo apt install ./build/package/orvane-viewer_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh dpkg-dev
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB -B "$root/build/package" >/dev/null)
rm -rf build/package/_CPack_Packages
ls "$root"/build/package/orvane-viewer_*.deb
