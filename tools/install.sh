#!/usr/bin/env bash
# Installs Zestbox for the current user, building what is missing first:
#   VST3 bundle -> ~/.vst3, its factory presets -> ~/.vst3/presets, LV2 bundle -> ~/.lv2,
#   zestbox and zestbox-render -> ~/.local/bin, desktop entry, icon and documents -> ~/.local/share.
# Every file and folder it creates is listed in ~/.local/share/zestbox/installed-files, which
# tools/uninstall.sh follows to remove exactly those.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
manifest_dir="$HOME/.local/share/zestbox"
manifest="$manifest_dir/installed-files"

usage() {
  cat <<USAGE
Usage: bash tools/install.sh [--no-build]
Builds the plug-ins, the Standalone application and zestbox-render (only what changed), then
installs them for ${USER:-$(id -un)}. The build's own output goes to a log file in the build folder.
  --no-build   install what is built already in $build, without building
USAGE
}

build_first=1
for argument in "$@"; do
  case "$argument" in
    --no-build) build_first=0 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

if ((build_first)); then
  mkdir -p "$build"
  log="$build/install-build.log"
  echo "Building Zestbox (the full log goes to $log)..."
  if ! bash "$root/tools/build.sh" Zestbox_VST3 Zestbox_LV2 Zestbox_Standalone zestbox_render >"$log" 2>&1; then
    echo "The build failed; the end of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
fi

# A previous install goes first, so nothing stale stays behind.
if [ -f "$manifest" ]; then
  bash "$root/tools/uninstall.sh" --keep-settings >/dev/null
fi

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null

# VST3 hosts look for one user's presets in ~/.vst3/presets, not under ~/.local/share.
mv "$stage/share/vst3/presets" "$stage/vst3-presets"
rmdir "$stage/share/vst3"

# The staged prefix layout and where each part goes for one user.
declare -A places=(
  [lib/vst3]="$HOME/.vst3"
  [vst3-presets]="$HOME/.vst3/presets"
  [lib/lv2]="$HOME/.lv2"
  [bin]="$HOME/.local/bin"
  [share]="$HOME/.local/share"
)

# Desktop sessions do not always have ~/.local/bin on PATH: the entry names the program in full.
sed -i "s|^Exec=zestbox\$|Exec=$HOME/.local/bin/zestbox|" "$stage/share/applications/zestbox.desktop"

records=()
shown=()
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
    # A bundle and the presets are shown once, as a folder; every other file by its own name.
    case "$relative" in
      Zestbox.vst3/* | Zestbox.lv2/*) shown+=("$destination/${relative%%/*}/") ;;
      *.vstpreset) shown+=("$(dirname "$target")/") ;;
      *) shown+=("$target") ;;
    esac
  done < <(find "$stage/$part" -type f -print0 | sort -z)
done

printf '%s\n' "${records[@]}" "f $manifest" > "$manifest"

echo "Installed Zestbox for ${USER:-$(id -un)}:"
home_sign='~'
while IFS= read -r item; do
  echo "  ${item/#"$HOME"/$home_sign}"
done < <(printf '%s\n' "${shown[@]}" | sort -u)
case ":$PATH:" in
  *":$HOME/.local/bin:"*) ;;
  *) echo "Note: $HOME/.local/bin is not on your PATH; add it to run zestbox-render by name." ;;
esac
echo "Uninstall with: bash tools/uninstall.sh (your settings in ~/.config/Zestbox.settings stay unless"
echo "you add --remove-settings)."
