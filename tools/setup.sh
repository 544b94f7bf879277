#!/usr/bin/env bash
# Installs the Debian packages that building and running Zestbox need; with --package also
# those that build the Debian package (tools/package.sh), and with --tests those and what only
# the checks use (a DAW, other plug-ins, a virtual display, image tools, Debian's package checks,
# a PipeWire desktop's sound server).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  g++ make cmake pkgconf ccache
  juce-modules-source juce-tools
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libpng-dev libjpeg-dev zlib1g-dev libflac-dev
  lv2-dev
  libgtest-dev libbenchmark-dev
  python3 python3-pil python3-fonttools python3-brotli
)
packaging=(debhelper dpkg-dev fakeroot)
lean=()
case "${1:-}" in
  --package) packages+=("${packaging[@]}") ;;
  --tests)
    packages+=("${packaging[@]}" lilv-utils lv2file sordi lv2-examples jalv ardour xvfb x11-apps x11-utils imagemagick jackd2
      lintian appstream desktop-file-utils man-db xsettingsd xdotool openbox
      clang libclang-rt-14-dev) # clang builds the sanitizer and fuzzing step (tools/sanitize.sh)
    # Without what they recommend (a PulseAudio server, a GUI toolkit, some hundred file-format
    # tools for diffoscope): the checks need only these.
    lean+=(dbus-daemon pipewire pipewire-bin wireplumber pipewire-alsa pipewire-jack # tests/pipewire
      autopkgtest diffoscope-minimal faketime # tests/package: autopkgtest, reproducible builds
      python3-matplotlib) # docs/sauces.md's pictures (tools/sauce-pictures)
    ;;
esac

not_installed() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean[@]}")

if ((${#missing[@]} + ${#missing_lean[@]})); then
  echo "Installing: ${missing[*]} ${missing_lean[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  # jackd2 asks whether JACK may run with realtime priority: no, the checks need none.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
  if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
  fi
  if ((${#missing_lean[@]})); then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
  fi
fi
