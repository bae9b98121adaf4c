#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG; run after changing the SVG and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" duveri-raz-iduzedo.svg -o "duveri-raz-iduzedo-$size.png"
done
