#!/usr/bin/env bash
# Installs Zestbox for the current user, building what is missing first:
#   VST3 bundle -> ~/.vst3, LV2 bundle -> ~/.lv2, zestbox and zestbox-render -> ~/.local/bin,
#   desktop entry, icon and documents -> ~/.local/share.
# Every file and folder it creates is listed in ~/.local/share/zestbox/installed-files, which
# tools/uninstall.sh follows to remove exactly those. --no-build installs what is built already.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
manifest_dir="$HOME/.local/share/zestbox"
manifest="$manifest_dir/installed-files"

if [ "${1:-}" != "--no-build" ]; then
  bash "$root/tools/build.sh" Zestbox_VST3 Zestbox_LV2 Zestbox_Standalone zestbox_render
fi

# A previous install goes first, so nothing stale stays behind.
if [ -f "$manifest" ]; then
  bash "$root/tools/uninstall.sh" >/dev/null
fi

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null

# The staged prefix layout and where each part goes for one user.
declare -A places=(
  [lib/vst3]="$HOME/.vst3"
  [lib/lv2]="$HOME/.lv2"
  [bin]="$HOME/.local/bin"
  [share]="$HOME/.local/share"
)

# Desktop sessions do not always have ~/.local/bin on PATH: the entry names the program in full.
sed -i "s|^Exec=zestbox\$|Exec=$HOME/.local/bin/zestbox|" "$stage/share/applications/zestbox.desktop"

records=()
# Creates a folder and its missing parents, recording each one it creates (outermost first).
make_folder() {
  local folder="$1" missing=()
  while [ ! -d "$folder" ]; do
    missing=("$folder" "${missing[@]}")
    folder="$(dirname "$folder")"
  done
  for folder in "${missing[@]}"; do
    mkdir "$folder"
    records+=("d $folder")
  done
}

make_folder "$manifest_dir"
for part in "${!places[@]}"; do
  [ -d "$stage/$part" ] || continue
  destination="${places[$part]}"
  for bundle in Zestbox.vst3 Zestbox.lv2; do
    # A bundle copied by hand earlier would mix with the new files: it is replaced whole.
    if [ -e "$stage/$part/$bundle" ] && [ -e "$destination/$bundle" ]; then
      echo "Replacing $destination/$bundle"
      rm -rf "${destination:?}/$bundle"
    fi
  done
  while IFS= read -r -d '' file; do
    relative="${file#"$stage/$part/"}"
    target="$destination/$relative"
    make_folder "$(dirname "$target")"
    cp -p "$file" "$target"
    records+=("f $target")
  done < <(find "$stage/$part" -type f -print0 | sort -z)
done

printf '%s\n' "${records[@]}" "f $manifest" > "$manifest"

echo "Installed Zestbox for ${USER:-$(id -un)}:"
echo "  VST3 $HOME/.vst3/Zestbox.vst3, LV2 $HOME/.lv2/Zestbox.lv2"
echo "  $HOME/.local/bin/zestbox and $HOME/.local/bin/zestbox-render, with a desktop menu entry"
case ":$PATH:" in
  *":$HOME/.local/bin:"*) ;;
  *) echo "Note: $HOME/.local/bin is not on your PATH; add it to run zestbox-render by name." ;;
esac
echo "Uninstall with: bash tools/uninstall.sh"
