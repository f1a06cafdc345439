#!/usr/bin/env bash
# scripts/with-display started several times at once: each command gets a display of its own
# that answers, the command's exit status comes back, and no server outlives its command.
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

runs=6
for i in $(seq "$runs"); do
  env -u DISPLAY "$scripts/with-display" \
    sh -c 'xdpyinfo >/dev/null && echo "$DISPLAY" && exit 7' >"$work/$i.out" 2>"$work/$i.err" &
done
for job in $(jobs -p); do
  status=0
  wait "$job" || status=$?
  ((status == 7)) || fail "a command's status came back as $status, not 7"
done
displays="$(cat "$work"/*.out | sort -u | wc -l)"
((displays == runs)) || fail "$runs commands shared $displays displays: $(cat "$work"/*.out "$work"/*.err)"
for display in $(cat "$work"/*.out); do
  ! DISPLAY="$display" xdpyinfo >/dev/null 2>&1 || fail "the server of $display outlived its command"
done
echo "ok: $runs commands on $displays displays of their own"
