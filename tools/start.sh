#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a running Zestbox: install, build, start.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" Zestbox_Standalone
exec "${ZESTBOX_BUILD_DIR:-$root/build}/Zestbox_artefacts/Release/Standalone/Zestbox" "$@"
