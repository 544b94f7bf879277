#!/usr/bin/env bash
# Removes exactly what tools/install.sh installed for the current user: the files listed in
# ~/.local/share/zestbox/installed-files, then the folders it created, when they are empty.
set -euo pipefail
manifest="$HOME/.local/share/zestbox/installed-files"

if [ ! -f "$manifest" ]; then
  echo "Zestbox is not installed for ${USER:-$(id -un)} (no $manifest)."
  exit 0
fi

mapfile -t records < "$manifest"
for record in "${records[@]}"; do
  if [ "${record:0:2}" = "f " ]; then
    rm -f -- "${record:2}"
  fi
done
# Folders innermost first; one that holds something else stays.
for ((i = ${#records[@]} - 1; i >= 0; i--)); do
  record="${records[$i]}"
  if [ "${record:0:2}" = "d " ]; then
    rmdir -- "${record:2}" 2>/dev/null || true
  fi
done
echo "Uninstalled Zestbox for ${USER:-$(id -un)}."
