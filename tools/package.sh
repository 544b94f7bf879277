#!/usr/bin/env bash
# Builds the Debian package (dpkg-buildpackage -us -uc -b) and names the .deb it made.
# The build runs in a copy of the source tree under the build folder (the files git tracks and
# new ones it does not ignore, as they are now), so the checkout stays as it is and the package
# and its build records land in build/debian-package/ rather than in the checkout's parent.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
out="$build/debian-package"

bash "$root/tools/setup.sh" --package
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
stage="$out/zestbox-$version"
rm -rf "$out"
mkdir -p "$stage"

if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard) | while IFS= read -r -d '' file; do
    [ -e "$root/$file" ] && printf '%s\0' "$file"  # a file deleted but not yet committed is left out
  done | tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$stage" -xf -
else
  tar -C "$root" --exclude=./build --exclude="./${build#"$root"/}" -cf - . | tar -C "$stage" -xf -
fi

# debhelper gives the build a home of its own: the compiler cache is named where it is now, so
# objects the developer build made are used again.
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac

log="$out/build.log"
echo "Building the Debian package (the full log goes to $log)..."
if ! (cd "$stage" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  echo "dpkg-buildpackage failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
rm -rf "$stage"

deb="$out/zestbox_${version}_$(dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null).deb"
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "Built $deb"
