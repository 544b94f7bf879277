#!/usr/bin/env bash
# Builds the Debian source and binary packages (dpkg-buildpackage -us -uc) and names the .deb
# and the .changes it made. The build runs in a copy of the source tree under the build folder
# (the files git tracks and new ones it does not ignore, as they are now), so the checkout stays
# as it is and the packages and their build records land in build/debian-package/ (or in
# ZESTBOX_PACKAGE_DIR) rather than in the checkout's parent.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
out="${ZESTBOX_PACKAGE_DIR:-$build/debian-package}"

bash "$root/tools/setup.sh" --package
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
upstream="${version%-*}"
stage="$out/zestbox-$upstream"
rm -rf "$out"
mkdir -p "$stage"

if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard) | while IFS= read -r -d '' file; do
    [ -e "$root/$file" ] && printf '%s\0' "$file"  # a file deleted but not yet committed is left out
  done | tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$stage" -xf -
else
  tar -C "$root" --exclude=./build --exclude="./${build#"$root"/}" -cf - . | tar -C "$stage" -xf -
fi

# Folders made by the copy take the umask; the source package keeps their modes.
chmod -R u+rwX,go+rX,go-w "$stage"

# The upstream tarball the source package is made against: the copy without debian/, its files in
# name order with fixed owners, modes and times (the changelog's), so every build makes the same.
epoch="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)"
tar -C "$out" --format=gnu --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u+rwX,go+rX,go-w' --exclude="zestbox-$upstream/debian" -cf - "zestbox-$upstream" \
  | xz -6 -T1 > "$out/zestbox_$upstream.orig.tar.xz"

# debhelper gives the build a home of its own: the compiler cache is named where it is now, so
# objects an earlier package build made are used again, from any folder (the build path is
# mapped away in every compiler command, and the cache takes paths relative to the copy).
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac

log="$out/build.log"
echo "Building the Debian package (the full log goes to $log)..."
if ! (cd "$stage" && dpkg-buildpackage -us -uc) >"$log" 2>&1; then
  echo "dpkg-buildpackage failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
rm -rf "$stage"

arch="$(dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null)"
changes="$out/zestbox_${version}_${arch}.changes" deb="$out/zestbox_${version}_${arch}.deb"
for made in "$changes" "$deb" "$out/zestbox_${version}.dsc"; do
  [ -f "$made" ] || { echo "dpkg-buildpackage made no $made" >&2; exit 1; }
done
echo "Source and binary packages: $changes"
echo "Built $deb"
