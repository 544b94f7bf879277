#!/usr/bin/env bash
# Runs the Standalone application in a real window on a virtual X display, takes a screenshot,
# checks that the editor is there at 760 x 600 and not blank, then asks the program to quit by
# its process id and checks that it ended cleanly: exit status 0, and the window's position in
# the settings file, which the wrapper writes only while tearing the window down.
#
#   window_under_xvfb.sh <path to the Standalone program>
set -euo pipefail

program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
work="$(mktemp -d)"
trap 'stop_window_session; rm -rf "$work"' EXIT

# A private home, so the settings file starts empty and can be read afterwards.
export HOME="$work/home"
mkdir -p "$HOME"

start_display
start_program
wait_for_editor
cat "$work/found"
quit_program

settings="$HOME/.config/Zestbox.settings"
grep -q 'name="windowX"' "$settings" || { echo "the window was not torn down: no position in $settings"; exit 1; }
echo "quit cleanly"
