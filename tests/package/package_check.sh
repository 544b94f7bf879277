#!/usr/bin/env bash
# Checks the Debian packages the way Debian and a user would: lintian on the source and binary
# packages (no errors, no warnings), the AppStream metadata and the desktop entry through their
# validators, then autopkgtest (null virtualisation: this machine) installs the .deb and runs
# debian/tests against it, every path the package holds is found installed, and apt-get purge
# must leave the system as it was.
# Needs root or password-less sudo.
# Usage: package_check.sh SOURCE_DIR BUILD_DIR PLUGIN_HOST [CHANGES]
#   CHANGES: check the packages that .changes file lists, not a new build.
set -euo pipefail
source_dir="$1"
build="$2"
plugin_host="$3"
changes="${4:-}"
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

if [ -z "$changes" ]; then
  say "building the packages"
  start=$SECONDS
  changes="$(bash "$source_dir/tools/package.sh" | sed -n 's/^Source and binary packages: //p')"
  echo "built in $((SECONDS - start)) s"
fi
[ -f "$changes" ] || fail "no .changes at $changes"
deb="$(dirname "$changes")/$(awk '/^Files:/ { f = 1; next } f && /^ / && $NF ~ /\.deb$/ { print $NF; exit }' "$changes")"
[ -f "$deb" ] || fail "no package at $deb"
echo "$deb: $(du -k "$deb" | cut -f1) KB"
version="$(dpkg-deb -f "$deb" Version)"
[ "${version%-*}" = "$(sed -n 's/^project(Zestbox VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] \
  || fail "the package's version $version is not the project's (debian/changelog and CMakeLists.txt disagree)"

say "lintian"
lintian --display-info --fail-on error,warning "$changes" || fail "lintian reports errors or warnings"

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

say "autopkgtest (installs the package and runs debian/tests)"
touch "$marker"
chmod 755 "$work"  # apt's download user reads the packages from a folder it can enter
start=$SECONDS
status=0
autopkgtest --env=ZESTBOX_PLUGIN_HOST="$plugin_host" --output-dir="$work/autopkgtest" \
  "$changes" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
cat "$work/autopkgtest/summary" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/autopkgtest.log"
  fail "autopkgtest exited with $status (2: a test was skipped, 4: a test failed)"
fi
echo "autopkgtest passed in $((SECONDS - start)) s"
[ "$(package_state)" = installed ] || fail "autopkgtest left the package $(package_state)"
missing="$(comm -23 "$work/contents" <(present))"
[ -z "$missing" ] || fail "installed, but missing: $missing"

say "apt-get purge"
purge
left="$(comm -13 "$work/before" <(present))"
[ -z "$left" ] || fail "purge left behind: $left"
[ "$(package_state)" = not-installed ] || fail "the package is still known to dpkg after purge"
echo "purged: every path the package held is as it was before"
