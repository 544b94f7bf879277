#!/usr/bin/env bash
# Builds the Debian packages twice, as Debian's reproducible-builds checks vary a build: the
# second copy of the source lies in another, deeper folder, runs a year and a day later by its
# clock (faketime), in another time zone, with another umask. The locale stays: the compiler
# cache counts it as part of every compilation, so another one would compile everything again. Both builds must give
# byte-identical packages: the .deb, and the source package (the .dsc, the upstream tarball and the
# packaging's). Where they
# differ, diffoscope names what differs. The first build stays in build/debian-package/ for
# the checks that install it (package_check.sh).
# The second build takes every compiled object from the compiler cache the first one filled, so
# it costs the linking and packaging only.
#
#   reproducible_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in /usr/bin/faketime /usr/bin/diffoscope; do
  [ -x "$tool" ] || fail "missing $tool (bash tools/setup.sh --tests installs it)"
done

first="$build/debian-package"
second="$build/debian-package-again/a/deeper/folder"
rm -rf "$build/debian-package-again"

start=$SECONDS
bash "$source_dir/tools/package.sh" | tail -n 2
first_seconds=$((SECONDS - start))

start=$SECONDS
(
  umask 0002
  export ZESTBOX_PACKAGE_DIR="$second" TZ=Pacific/Auckland
  /usr/bin/faketime -f '+366d' bash "$source_dir/tools/package.sh" | tail -n 2
)
second_seconds=$((SECONDS - start))
echo "built in $first_seconds s, and again elsewhere in $second_seconds s"

version="$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
differ=()
for name in "zestbox_${version}_${arch}.deb" "zestbox_${version}.dsc" "zestbox_${version%-*}.orig.tar.xz" \
  "zestbox_${version}.debian.tar.xz"; do
  [ -f "$first/$name" ] && [ -f "$second/$name" ] || fail "$name is missing from one of the builds"
  if cmp -s "$first/$name" "$second/$name"; then
    echo "identical: $name ($(sha256sum <"$first/$name" | cut -c1-16)...)"
  else
    differ+=("$name")
  fi
done
if ((${#differ[@]})); then
  for name in "${differ[@]}"; do
    echo "== $name differs between the two builds; diffoscope says:"
    /usr/bin/diffoscope --no-progress --text - "$first/$name" "$second/$name" | head -n 300 || true
  done
  fail "the builds are not reproducible: ${differ[*]}"
fi
rm -rf "$build/debian-package-again"
