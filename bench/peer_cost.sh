#!/usr/bin/env bash
# What Zestbox's LV2 plug-in costs beside other LV2 plug-ins installed on this machine, all run the
# same way by the project's plug-in host: stereo, 48 kHz, 512-sample blocks, default settings, the
# audio thread's CPU time per sample and channel. By default the peers are Calf Saturator (a 2x
# oversampling saturator, Debian's calf-plugins) and the LV2 example amplifier (eg-amp, what the
# host itself costs); a peer that is not installed is reported as such. Not a check: the numbers
# depend on the machine and on what else runs on it.
#
#   peer_cost.sh [LV2 plug-in URI...]     (after: bash tools/build.sh Zestbox_LV2 zestbox_plugin_host)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_BUILD_DIR:-$root/build}"
host="$build/tests/plugin-host/zestbox_plugin_host_artefacts/Release/zestbox_plugin_host"
bundle="$build/Zestbox_artefacts/Release/LV2/Zestbox.lv2"
for needed in "$host" "$bundle"; do
  [ -e "$needed" ] || { echo "missing $needed: run bash tools/build.sh Zestbox_LV2 zestbox_plugin_host" >&2; exit 2; }
done

if (($# == 0)); then
  set -- http://calf.sourceforge.net/plugins/Saturator http://lv2plug.in/plugins/eg-amp
fi
# lilv's notes about other bundles on the machine are not part of the answer.
"$host" --cost "$bundle" "$@" 2> >(grep -v -e '^lilv_' -e '^warning' >&2)
