#!/usr/bin/env bash
# Builds the Debian package with tools/package.sh and checks it the way Debian and a user would:
# lintian (no errors, no warnings), the AppStream metadata and the desktop entry through their
# validators, then apt-get installs it, the installed plug-ins, programs and manual pages are
# found where hosts and users look, and apt-get purge must leave the system as it was.
# Needs root or password-less sudo.
# Usage: package_check.sh SOURCE_DIR BUILD_DIR PLUGIN_HOST [DEB]   (DEB: check that package, not a new build)
set -euo pipefail
source_dir="$1"
build="$2"
plugin_host="$3"
deb="${4:-}"
# Installed by this check and not yet purged: a run that was killed leaves this behind, and the
# next run purges first. A zestbox package installed any other way is the user's and is refused.
marker="$build/debian-package-installed-by-check"
work="$(mktemp -d)"

fail() { echo "FAIL: $*" >&2; exit 1; }
say() { echo "== $*"; }
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "installing the package needs root or password-less sudo"
  sudo_cmd=(sudo -n)
fi
as_root() { "${sudo_cmd[@]}" "$@"; }
package_state() { dpkg-query -W -f='${db:Status-Status}' zestbox 2>/dev/null || echo not-installed; }
purge() {
  DEBIAN_FRONTEND=noninteractive as_root apt-get purge -y -qq zestbox >/dev/null 2>&1 \
    || as_root dpkg --purge zestbox >/dev/null
  rm -f "$marker"
}
finish() {
  [ ! -e "$marker" ] || purge
  rm -rf "$work"
}
trap finish EXIT

if [ -e "$marker" ]; then
  say "a previous run was interrupted with the package installed: purging it"
  purge
fi
state="$(package_state)"
[ "$state" = not-installed ] \
  || fail "a zestbox package is installed on this machine ($state), not by this check; remove it first: sudo apt purge zestbox"

if [ -z "$deb" ]; then
  say "building the package"
  start=$SECONDS
  deb="$(bash "$source_dir/tools/package.sh" | tail -n 1)"
  deb="${deb#Built }"
  echo "built in $((SECONDS - start)) s"
fi
[ -f "$deb" ] || fail "no package at $deb"
echo "$deb: $(du -k "$deb" | cut -f1) KB"
version="$(dpkg-deb -f "$deb" Version)"
[ "$version" = "$(sed -n 's/^project(Zestbox VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] \
  || fail "the package's version $version is not the project's (debian/changelog and CMakeLists.txt disagree)"

say "lintian"
lintian --display-info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

say "AppStream metadata and desktop entry"
dpkg-deb -x "$deb" "$work/unpacked"
metainfo=("$work"/unpacked/usr/share/metainfo/*.metainfo.xml)
said="$(appstreamcli validate --no-net "${metainfo[@]}" 2>&1)" || true
echo "$said"
! grep -qE '^[EW]:' <<<"$said" && grep -q "Validation was successful" <<<"$said" \
  || fail "appstreamcli validate reports errors or warnings"
said="$(desktop-file-validate "$work/unpacked/usr/share/applications/zestbox.desktop" 2>&1)" || true
[ -z "$said" ] || fail "desktop-file-validate: $said"

# Every path the package holds, and which of them exist on this machine before it is installed.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/$' | sort > "$work/contents"
present() { while IFS= read -r path; do [ ! -e "$path" ] || echo "$path"; done < "$work/contents"; }
present > "$work/before"

say "apt-get install"
touch "$marker"
cp "$deb" "$work/"  # apt's download user reads the file from a folder it can enter
chmod 755 "$work"
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "$work/$(basename "$deb")" >/dev/null
missing="$(comm -23 "$work/contents" <(present))"
[ -z "$missing" ] || fail "installed, but missing: $missing"

home="$work/home"  # a home without user-installed plug-ins, so only the system folders are seen
mkdir -p "$home"
info="$(HOME="$home" LV2_PATH=/usr/lib/lv2 lv2info https://zestbox.audio/plugins/zestbox)" \
  || fail "lv2info does not find the plug-in in /usr/lib/lv2"
grep -q $'^\tBundle: *file:///usr/lib/lv2/Zestbox.lv2/$' <<<"$info" || fail "lv2info: not the bundle in /usr/lib/lv2"
ports="$(grep -c $'^\tPort [0-9]*:' <<<"$info" || true)"
presets="$(awk '/^\tPresets:/{p=1; next} p && /^\t /{n++; next} p{exit} END{print n+0}' <<<"$info")"
# 38 parameters, stereo in and out, the latency output and the host's enable switch.
[ "$ports" = 44 ] && [ "$presets" = 15 ] || fail "lv2info: $ports ports and $presets presets, not 44 and 15"
echo "lv2info: /usr/lib/lv2/Zestbox.lv2 with $ports ports and $presets presets"

HOME="$home" DISPLAY= "$plugin_host" /usr/lib/vst3/Zestbox.vst3 > "$work/host.log" 2>&1 \
  || { cat "$work/host.log"; fail "the plug-in host does not run the VST3 in /usr/lib/vst3"; }
echo "plug-in host: $(grep -c '^ok' "$work/host.log" || true) checks passed on /usr/lib/vst3/Zestbox.vst3"

for program in zestbox zestbox-render; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || echo "note: $program is found first at $(command -v "$program")"
  [ "$(HOME="$home" "/usr/bin/$program" --version)" = "$program $version" ] || fail "/usr/bin/$program --version"
  page="$(MANPATH=/usr/share/man man -w "$program")" || fail "man -w $program finds no page"
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program: $page"
done
echo "zestbox and zestbox-render $version run from /usr/bin; man finds both pages"

say "apt-get purge"
purge
left="$(comm -13 "$work/before" <(present))"
[ -z "$left" ] || fail "purge left behind: $left"
[ "$(package_state)" = not-installed ] || fail "the package is still known to dpkg after purge"
echo "purged: every path the package held is as it was before"
