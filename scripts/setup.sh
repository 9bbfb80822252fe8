#!/usr/bin/env bash
# Installs the Debian packages that the README's commands use (only the missing ones), plus any
# named as arguments. A bare Debian 12 with sudo (or as root) needs nothing else.
set -euo pipefail

packages=(
    # build and test: scripts/test.sh, scripts/run-viewer.sh
    git cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
    qt6-base-dev qt6-multimedia-dev libqt6svg6 libsndfile1-dev libpng-dev fuse3 libfuse3-dev
    pulseaudio pulseaudio-utils xvfb xauth imagemagick xdg-utils sox
    shared-mime-info desktop-file-utils
    # scripts/format.sh (the committed .clang-format is clang-format 14's)
    clang-format-14
    # scripts/fuzz.sh: clang's libFuzzer
    clang libclang-rt-14-dev
    # scripts/package.sh: CPack's DEB generator reads the binaries' library needs with
    # dpkg-shlibdeps, which needs file
    dpkg-dev file
    "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

fail() { echo "setup.sh: $*" >&2; exit 1; }
command -v apt-get >/dev/null || fail "apt-get not found; install by hand: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "not root and sudo not found; as root run: apt-get install ${missing[*]}"
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq || fail "apt-get update failed (see above)"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "could not install: ${missing[*]}"
