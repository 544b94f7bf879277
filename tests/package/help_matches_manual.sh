#!/usr/bin/env bash
# Fails when a program's --help and its manual page name different options, so an option added
# to one and not the other is caught. Usage: help_matches_manual.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program="$1"
page="$2"

# Every option word: a dash or two and a letter, at the start of a word (after a space, an
# opening bracket, quote, slash or comma), so "half-written" or "-120 dBFS" are not taken.
options() {
  grep -oE '(^|[][[:space:](/,"|])--?[a-z][a-z0-9]*(-[a-z0-9]+)*' | sed -E 's/^[^-]*//' | sort -u
}

help_options="$("$program" --help | options)"
# The page's source, without comments, escaped hyphens made plain and font changes dropped.
page_options="$(grep -v '^\.\\"' "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' | options)"

[ -n "$help_options" ] || { echo "FAIL: $program --help names no options" >&2; exit 1; }
only_help="$(comm -23 <(echo "$help_options") <(echo "$page_options"))"
only_page="$(comm -13 <(echo "$help_options") <(echo "$page_options"))"
if [ -n "$only_help$only_page" ]; then
  [ -z "$only_help" ] || echo "FAIL: in $(basename "$program") --help but not in $(basename "$page"):" $only_help >&2
  [ -z "$only_page" ] || echo "FAIL: in $(basename "$page") but not in $(basename "$program") --help:" $only_page >&2
  exit 1
fi
echo "$(basename "$program") --help and $(basename "$page") name the same options:" $help_options
