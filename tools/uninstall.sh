#!/usr/bin/env bash
# Removes exactly what tools/install.sh installed for the current user: the files listed in
# ~/.local/share/zestbox/installed-files, then the folders it created, when they are empty.
# The user's settings (~/.config/Zestbox.settings: the Standalone's last sound and audio device;
# ~/.config/Zestbox/editor.settings: the editor's zoom in every format) are the user's, not
# installed files: they stay unless asked for, on the command line or, at a terminal, by
# answering the question.
set -euo pipefail
manifest="$HOME/.local/share/zestbox/installed-files"
settings_files=("$HOME/.config/Zestbox.settings" "$HOME/.config/Zestbox/editor.settings")
who="${USER:-$(id -un)}"

usage() {
  cat <<USAGE
Usage: bash tools/uninstall.sh [--remove-settings | --keep-settings]
Removes what tools/install.sh installed for $who.
  --remove-settings   also remove your settings: ~/.config/Zestbox.settings (the Standalone's)
                      and ~/.config/Zestbox/editor.settings (the editor's zoom)
  --keep-settings     keep them without asking (the default when not run at a terminal)
USAGE
}

settings_choice=ask
for argument in "$@"; do
  case "$argument" in
    --remove-settings) settings_choice=remove ;;
    --keep-settings) settings_choice=keep ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

if [ -f "$manifest" ]; then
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
  echo "Uninstalled Zestbox for $who."
else
  echo "Zestbox is not installed for $who (no $manifest)."
fi

present=()
for file in "${settings_files[@]}"; do
  [ -f "$file" ] && present+=("$file")
done
((${#present[@]} > 0)) || exit 0
if [ "$settings_choice" = ask ]; then
  settings_choice=keep
  if [ -t 0 ]; then
    read -r -p "Remove your Zestbox settings too (${present[*]})? [y/N] " answer || answer=
    case "$answer" in [yY]*) settings_choice=remove ;; esac
  fi
fi
if [ "$settings_choice" = remove ]; then
  rm -f -- "${present[@]}"
  # The editor's folder goes with its file, unless something else is in it.
  rmdir -- "$HOME/.config/Zestbox" 2>/dev/null || true
  echo "Removed ${present[*]}."
else
  echo "Kept your settings in ${present[*]}; remove them with: bash tools/uninstall.sh --remove-settings"
fi
