#!/usr/bin/env bash
# Configures and builds Zestbox into build/ (Release). Extra arguments are cmake --build targets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"

export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=time_macros
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
if (($#)); then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
