#!/usr/bin/env bash
# Builds the Debian package of the viewer (Release) into build/package/ and prints its path.
# Install it with: sudo apt install ./build/package/orvane-viewer_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
source scripts/require.sh
# CPack's DEB generator reads library needs with dpkg-shlibdeps, which runs file.
require cmake ninja g++ cpack dpkg-deb dpkg-shlibdeps file
cmake --preset release >/dev/null
cmake --build --preset release
log="$root/build/package.log"
(cd build/release && cpack -G DEB -B "$root/build/package" >"$log" 2>&1) ||
    { cat "$log" >&2; echo "package.sh: cpack could not build the package (its log is above)" >&2; exit 1; }
rm -rf build/package/_CPack_Packages
ls "$root"/build/package/orvane-viewer_*.deb
