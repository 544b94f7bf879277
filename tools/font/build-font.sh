#!/usr/bin/env bash
# Rebuilds resources/FusionPixel12.ttf (and its licence text) from the
# Fusion Pixel 12px proportional Simplified Chinese font on npm.
#
#   bash tools/font/build-font.sh            # fetch the pinned package with npm
#   FONT_SOURCE=path/to/font.woff2 bash tools/font/build-font.sh   # use a local copy
#
# Needs npm (only when FONT_SOURCE is not given) and Debian's python3-fonttools
# and python3-brotli. The result is byte-identical from run to run.
set -euo pipefail

package="@fontsource/fusion-pixel-12px-proportional-sc"
version="5.3.0"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/resources/FusionPixel12.ttf"
licence_out="$root/resources/FusionPixel12-OFL.txt"

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-1715472000}"
export TZ=UTC

# Debian's python carries fontTools; a python first on PATH may not.
python=python3
if ! "$python" -c 'import fontTools, brotli' 2>/dev/null; then
  python=/usr/bin/python3
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -n "${FONT_SOURCE:-}" ]; then
  source_font="$FONT_SOURCE"
  licence="${FONT_LICENCE:-}"
else
  (cd "$work" && npm install --silent --no-audit --no-fund --no-save \
      --prefix "$work" "$package@$version" >/dev/null)
  pkg="$work/node_modules/$package"
  source_font="$(ls "$pkg"/files/*-400-normal.woff2 | head -n 1)"
  licence="$pkg/LICENSE"
fi

"$python" "$here/subset_font.py" "$source_font" "$here/interface-texts.txt" "$out"

if [ -n "${licence:-}" ] && [ -f "$licence" ]; then
  cp "$licence" "$licence_out"
  chmod 644 "$licence_out"
fi
