#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, plus any named as arguments;
# only the missing ones.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
          qt6-base-dev qt6-multimedia-dev libqt6svg6 libsndfile1-dev
          pulseaudio pulseaudio-utils xvfb xauth imagemagick xdg-utils sox
          shared-mime-info desktop-file-utils fuse3 libfuse3-dev "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
