#!/usr/bin/env bash
# Installs Zestbox into a temporary HOME, checks every file against the build, installs again
# over it, uninstalls and checks that the HOME is exactly as before, the Standalone's settings
# kept unless --remove-settings asks for them. Then the same files through `cmake --install`
# with a prefix. Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build="$2"
artefacts="$build/Zestbox_artefacts/Release"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }
same_tree() { diff -r "$1" "$2" >/dev/null || fail "$2 differs from $1"; }
listing() { (cd "$1" && find . -mindepth 1 | sort); }
metainfo=audio.zestbox.Zestbox.metainfo.xml

home="$work/home"
# Something of the user's own in the same folders, which must survive.
mkdir -p "$home/.lv2/Other.lv2" "$home/.local/bin"
echo "@prefix lv2: <http://lv2plug.in/ns/lv2core#> ." > "$home/.lv2/Other.lv2/manifest.ttl"
echo "#!/bin/sh" > "$home/.local/bin/mytool"
# The Standalone application's saved settings: the user's, kept by a plain uninstall.
settings="$home/.config/Zestbox.settings"
zoom_settings="$home/.config/Zestbox/editor.settings"
mkdir -p "$home/.config/Zestbox"
echo '<?xml version="1.0" encoding="UTF-8"?><PROPERTIES/>' > "$settings"
echo 'zoom=200' > "$zoom_settings"
before="$(listing "$home")"

check_user_install() {
  same_tree "$artefacts/VST3/Zestbox.vst3" "$home/.vst3/Zestbox.vst3"
  same_tree "$artefacts/LV2/Zestbox.lv2" "$home/.lv2/Zestbox.lv2"
  same_tree "$artefacts/VST3/presets" "$home/.vst3/presets"
  same "$artefacts/Standalone/Zestbox" "$home/.local/bin/zestbox"
  same "$build/renderer/zestbox-render" "$home/.local/bin/zestbox-render"
  [ -x "$home/.local/bin/zestbox" ] && [ -x "$home/.local/bin/zestbox-render" ] || fail "programs not executable"
  HOME="$home" "$home/.local/bin/zestbox-render" --version | grep -q "^zestbox-render " || fail "zestbox-render does not run"
  same "$source_dir/resources/desktop/zestbox.png" "$home/.local/share/icons/hicolor/128x128/apps/zestbox.png"
  same "$source_dir/resources/desktop/zestbox.svg" "$home/.local/share/icons/hicolor/scalable/apps/zestbox.svg"
  same "$source_dir/resources/desktop/$metainfo" "$home/.local/share/metainfo/$metainfo"
  for page in zestbox zestbox-render; do same "$build/man/$page.1" "$home/.local/share/man/man1/$page.1"; done
  for doc in LICENSE README.md; do same "$source_dir/$doc" "$home/.local/share/doc/zestbox/$doc"; done
  same "$source_dir/resources/FusionPixel12-OFL.txt" "$home/.local/share/doc/zestbox/FusionPixel12-OFL.txt"
  local entry="$home/.local/share/applications/zestbox.desktop"
  grep -qx "Exec=$home/.local/bin/zestbox" "$entry" || fail "desktop entry does not start the installed program"
  grep -qx "Icon=zestbox" "$entry" || fail "desktop entry has no icon"

  # Nothing but the expected files (and the user's own) is there.
  local expected
  expected="$( (echo "$before"
    (cd "$artefacts/VST3" && find Zestbox.vst3 | sed 's|^|./.vst3/|')
    (cd "$artefacts/LV2" && find Zestbox.lv2 | sed 's|^|./.lv2/|')
    (cd "$artefacts/VST3" && find presets | sed 's|^|./.vst3/|')
    printf '%s\n' ./.vst3 ./.local/bin/zestbox ./.local/bin/zestbox-render ./.local/share \
      ./.local/share/applications ./.local/share/applications/zestbox.desktop \
      ./.local/share/icons ./.local/share/icons/hicolor ./.local/share/icons/hicolor/128x128 \
      ./.local/share/icons/hicolor/128x128/apps ./.local/share/icons/hicolor/128x128/apps/zestbox.png \
      ./.local/share/icons/hicolor/scalable ./.local/share/icons/hicolor/scalable/apps \
      ./.local/share/icons/hicolor/scalable/apps/zestbox.svg \
      ./.local/share/metainfo "./.local/share/metainfo/$metainfo" \
      ./.local/share/man ./.local/share/man/man1 ./.local/share/man/man1/zestbox.1 \
      ./.local/share/man/man1/zestbox-render.1 \
      ./.local/share/doc ./.local/share/doc/zestbox ./.local/share/doc/zestbox/LICENSE \
      ./.local/share/doc/zestbox/README.md ./.local/share/doc/zestbox/FusionPixel12-OFL.txt \
      ./.local/share/zestbox ./.local/share/zestbox/installed-files) | sort)"
  [ "$(listing "$home")" = "$expected" ] || fail "unexpected files: $(diff <(echo "$expected") <(listing "$home"))"
}

HOME="$home" bash "$source_dir/tools/install.sh" --no-build >/dev/null
check_user_install
# Installing again says what it installed, by folder for the bundles and by name otherwise.
shown="$(HOME="$home" bash "$source_dir/tools/install.sh" --no-build)"
check_user_install
for item in "~/.vst3/Zestbox.vst3/" "~/.vst3/presets/Zestbox/Zestbox/" "~/.lv2/Zestbox.lv2/" "~/.local/bin/zestbox" "~/.local/bin/zestbox-render" \
  "~/.local/share/applications/zestbox.desktop"; do
  grep -qxF "  $item" <<<"$shown" || fail "the installer does not show $item: $shown"
done

# An unknown option is refused before anything is touched, by either script.
for script in install.sh uninstall.sh; do
  status=0
  HOME="$home" bash "$source_dir/tools/$script" --bogus </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$script --bogus exited with $status, not 2"
done
check_user_install

# Without a terminal the uninstaller never asks: it keeps the settings and says how to remove them.
said="$(HOME="$home" bash "$source_dir/tools/uninstall.sh" </dev/null)"
[ "$(listing "$home")" = "$before" ] || fail "uninstall left or removed files: $(diff <(echo "$before") <(listing "$home"))"
grep -q -- "--remove-settings" <<<"$said" || fail "the uninstaller does not say how to remove the settings: $said"

# Asked, it removes them, also once the rest is gone; the user's folder stays.
HOME="$home" bash "$source_dir/tools/uninstall.sh" --remove-settings </dev/null >/dev/null
for file in "$settings" "$zoom_settings" "$(dirname "$zoom_settings")"; do
  [ ! -e "$file" ] || fail "--remove-settings left $file"
done
[ "$(listing "$home")" = "$(grep -vxF -e ./.config/Zestbox.settings -e ./.config/Zestbox -e ./.config/Zestbox/editor.settings <<<"$before")" ] \
  || fail "--remove-settings removed more than the settings: $(listing "$home")"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
same_tree "$artefacts/VST3/Zestbox.vst3" "$prefix/lib/vst3/Zestbox.vst3"
same_tree "$artefacts/LV2/Zestbox.lv2" "$prefix/lib/lv2/Zestbox.lv2"
same_tree "$artefacts/VST3/presets" "$prefix/share/vst3/presets"
same "$artefacts/Standalone/Zestbox" "$prefix/bin/zestbox"
same "$build/renderer/zestbox-render" "$prefix/bin/zestbox-render"
same "$source_dir/resources/desktop/zestbox.desktop" "$prefix/share/applications/zestbox.desktop"
same "$source_dir/resources/desktop/zestbox.png" "$prefix/share/icons/hicolor/128x128/apps/zestbox.png"
same "$source_dir/resources/desktop/zestbox.svg" "$prefix/share/icons/hicolor/scalable/apps/zestbox.svg"
same "$source_dir/resources/desktop/$metainfo" "$prefix/share/metainfo/$metainfo"
for page in zestbox zestbox-render; do same "$build/man/$page.1" "$prefix/share/man/man1/$page.1"; done
same "$source_dir/LICENSE" "$prefix/share/doc/zestbox/LICENSE"
echo "install, reinstall, uninstall and cmake --install: all files as built"
