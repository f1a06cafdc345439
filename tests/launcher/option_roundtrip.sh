#!/bin/sh
# The option files' round trip: the client saves options of all 25 words, the launcher
# changes one and saves, the client loads them and finds only that option changed.
#   option_roundtrip.sh CLIENT_PROGRAM LAUNCHER_PROGRAM
set -eu
client="$1"
launcher="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for change in "brightness 33" "hide_effects true"; do
  set -- $change
  rm -f "$dir"/*
  "$client" save "$dir"
  "$launcher" "$dir" "$1" "$2"
  "$client" check "$dir" "$1"
  grep -q '^view_distance=3$' "$dir/client_settings.ini"
done
