#!/usr/bin/env bash
# scripts/setup's wait for the package manager: with a lock file held (an fcntl lock, as dpkg
# and apt take it) by another program, the wait says who holds it and does not return; once
# the holder lets go, it returns. A lock file nobody holds is no lock.
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
holder_pid=""
waiter_pid=""
cleanup() {
  [[ -z "$waiter_pid" ]] || kill "$waiter_pid" 2>/dev/null || true
  [[ -z "$holder_pid" ]] || kill "$holder_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$scripts/lib/package-locks.sh"
package_locks=("$work/lock-frontend")
: >"$work/lock-frontend"

# Nobody holds it: no wait at all.
[[ -z "$(package_lock_holder)" ]] || fail "an unheld lock file counted as held"
wait_for_package_manager >"$work/unheld.out"
[[ ! -s "$work/unheld.out" ]] || fail "waited on an unheld lock: $(cat "$work/unheld.out")"

# Another program takes the lock and keeps it until its go file appears.
perl -MFcntl -e '
  open(my $f, "+<", $ARGV[0]) or die;
  my $l = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
  fcntl($f, F_SETLK, $l) or die;
  open(my $r, ">", "$ARGV[1]/held") or die; close $r;
  sleep 1 until -e "$ARGV[1]/go";' "$work/lock-frontend" "$work" &
holder_pid=$!
for _ in $(seq 600); do [[ -e "$work/held" ]] && break; sleep 0.1; done
[[ -e "$work/held" ]] || fail "the holder never took the lock"

wait_for_package_manager >"$work/wait.out" &
waiter_pid=$!
for _ in $(seq 600); do grep -q "waiting for the package manager" "$work/wait.out" && break; sleep 0.1; done
grep -q "waiting for the package manager: perl (pid $holder_pid) holds its lock" "$work/wait.out" ||
  fail "no line naming the holder: $(cat "$work/wait.out")"
kill -0 "$waiter_pid" 2>/dev/null || fail "the wait returned while the lock was held"

touch "$work/go"
wait "$holder_pid"
holder_pid=""
wait "$waiter_pid" || fail "the wait failed"
waiter_pid=""
grep -q "the package manager is free" "$work/wait.out" || fail "no line once free: $(cat "$work/wait.out")"
[[ "$(grep -c "waiting for" "$work/wait.out")" == 1 ]] || fail "the waiting line repeated: $(cat "$work/wait.out")"
echo "ok"
