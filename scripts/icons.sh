#!/usr/bin/env bash
# Renders the program's icon (resources/icons/app/orvane-viewer.svg) into the PNG sizes that the
# desktop's hicolor theme takes. Run after changing the SVG and commit the PNGs with it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" librsvg2-bin
cd "$root/resources/icons/app"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" orvane-viewer.svg -o "orvane-viewer-$size.png"
done
