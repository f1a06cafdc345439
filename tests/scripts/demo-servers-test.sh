#!/usr/bin/env bash
# The demo's servers (scripts/demo-road/servers.sh): nginx serves a demo folder that lies
# inside a folder only its owner may enter, as root's home or a folder of mktemp -d; and the
# wait for the launcher gives up at once when this run's launcher reports it is offline,
# never taking an earlier run's lines for this one's.
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"  # mode 700: only its owner may enter
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$scripts/demo-road/servers.sh"
demo="$work/clone/build/demo"
tools="$work/tools"
mkdir -p "$demo/www" "$tools/scenefiles"
printf '#!/bin/sh\nprintf status > "$1"\n' > "$tools/scenefiles/ryn-statusdoc"
chmod +x "$tools/scenefiles/ryn-statusdoc"
printf 'release' > "$demo/www/latest.json"
tls_port="$(free_port)"
status_port="$(free_port)"
make_certificate
start_nginx >"$work/nginx.out"
got="$(curl -sS --cacert "$demo/tls/ca.pem" -w ' %{http_code}' "https://127.0.0.1:$tls_port/latest.json")"
[[ "$got" == "release 200" ]] || fail "the update tree: $got"
got="$(curl -sS -w ' %{http_code}' "http://127.0.0.1:$status_port/status.txt")"
[[ "$got" == "status 200" ]] || fail "the status document: $got"

# The launcher's log goes on from run to run: an earlier run's ready line is not this run's.
log="$work/launcher.log"
printf '2026-12-16T10:00:00Z fase ready: Pronto para jogar\r\n' > "$log"
start="$(wc -c < "$log")"
printf '2026-12-16T11:00:00Z fase checking: Procurando\r\n' >> "$log"
(sleep 1; printf '2026-12-16T11:00:01Z fase offline: Sem conexão com o servidor de atualização.\r\n' >> "$log") &
pids+=("$!")
began=$SECONDS
if out="$(wait_launcher_ready "$log" "$start" 600)"; then fail "an offline launcher counted as ready"; fi
(( SECONDS - began < 60 )) || fail "the offline launcher was waited for $((SECONDS - began)) s"
[[ "$out" == *"the launcher could not update: fase offline: Sem conexão"* ]] || fail "said: $out"

start="$(wc -c < "$log")"
printf '2026-12-16T12:00:00Z fase ready: Pronto para jogar\r\n' >> "$log"
wait_launcher_ready "$log" "$start" 600 >/dev/null || fail "a ready launcher was not seen"
start="$(wc -c < "$log")"
out="$(wait_launcher_ready "$log" "$start" 1)" && fail "a silent launcher counted as ready"
[[ "$out" == "the launcher never got ready" ]] || fail "said: $out"
echo "demo servers: ok"
