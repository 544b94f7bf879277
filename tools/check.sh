#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a tested Zestbox: install, build everything, run every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh" --tests
bash "$root/tools/build.sh"
(cd "$build" && ctest --output-on-failure --timeout 900)
# What reads outside data, again under the address and undefined-behaviour sanitizers, and fuzzed:
# a second build with clang (ZESTBOX_SANITIZE_STEP=0 leaves it out).
if [ "${ZESTBOX_SANITIZE_STEP:-1}" = 1 ]; then
  bash "$root/tools/sanitize.sh"
fi
