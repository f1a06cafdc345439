# Sourced by scripts/setup: waiting for the package manager's locks, which another program
# (an unattended upgrade at boot, another install) may hold while setup wants to install.
# The locks are fcntl locks, so they are asked about with fcntl (perl is always there on
# Debian); a lock file alone, without a holder, is no lock.

package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# "name (pid N)" of a process holding one of the locks, or nothing.
package_lock_holder() {
  local lock pid
  for lock in "${package_locks[@]}"; do
    [[ -r "$lock" ]] || continue
    pid="$(perl -MFcntl -e '
      open(my $f, "<", $ARGV[0]) or exit 0;
      my $l = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
      fcntl($f, F_GETLK, $l) or exit 0;
      my ($type, $whence, $start, $length, $pid) = unpack("s s x4 q q i x4", $l);
      print $pid if $type != F_UNLCK;' "$lock")"
    if [[ -n "$pid" ]]; then
      echo "$(ps -o comm= -p "$pid" 2>/dev/null || echo '?') (pid $pid)"
      return
    fi
  done
}

# Returns once no program holds the locks, saying once (and again for another holder)
# what it waits for.
wait_for_package_manager() {
  local holder said=""
  while holder="$(package_lock_holder)" && [[ -n "$holder" ]]; do
    if [[ "$holder" != "$said" ]]; then
      echo "setup: waiting for the package manager: $holder holds its lock (another install or an automatic update)"
      said="$holder"
    fi
    sleep 2
  done
  [[ -z "$said" ]] || echo "setup: the package manager is free"
}
