#!/usr/bin/env bash
# Renders the committed images from the SVG sources in src/. The build uses the
# committed outputs, so this only needs to run after a source changes.
# Needs rsvg-convert (Debian librsvg2-bin), ImageMagick's convert (imagemagick)
# and the DejaVu fonts (fonts-dejavu-core) for the lettering.
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

navy='#0D1B2C'
# No timestamps or text chunks, so a rerun gives identical bytes.
png_opts=(-strip -define png:exclude-chunks=date,time -define png:compression-level=9)

render() { rsvg-convert "src/$1.svg" -o "$work/$1.png"; }

# Logo: 8-bit RGB without alpha; PNG24 keeps truecolour however few colours it holds.
render logo
convert "$work/logo.png" -background "$navy" -alpha remove -alpha off "${png_opts[@]}" PNG24:logo.png

# Favicon: 8-bit RGBA, transparent outside the shield.
render favicon
convert "$work/favicon.png" "${png_opts[@]}" PNG32:favicon.png

# Icon: baseline (non-progressive) YCbCr JPEG on white.
render icon-512
convert "$work/icon-512.png" -background white -alpha remove -alpha off -colorspace sRGB -type TrueColor \
  -interlace none -sampling-factor 2x2 -quality 90 -strip JPEG:icon-512.jpg

# Window icon: raw 32x32 R,G,B,A rows from the top, fully opaque.
render window-icon
convert "$work/window-icon.png" -background "$navy" -alpha remove -alpha opaque -depth 8 RGBA:window-icon.rgba

# placeholder.svg is hand-written and served as it is.
