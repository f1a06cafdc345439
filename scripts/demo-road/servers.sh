# shellcheck shell=bash
# The demo's servers: the update server (nginx over TLS with a certificate made for the run)
# serving the signed release, news and launcher status, the plain status document the
# client reads, and the game-server peer. Sourced by scripts/demo; expects $root, $demo,
# $tools, $pause, the pids array and the waits of windows.sh.

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

port_free() {
  python3 -c 'import socket, sys; s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1])))' "$1" 2>/dev/null
}

# The two web ports, kept between runs so that the release (which names the client's status
# address) stays the same and a second run finds the game up to date.
choose_ports() {
  local saved="$demo/ports.txt"
  if [[ -f "$saved" ]]; then
    read -r tls_port status_port < "$saved"
    if port_free "$tls_port" && port_free "$status_port"; then return; fi
  fi
  tls_port="$(free_port)"
  status_port="$(free_port)"
  echo "$tls_port $status_port" > "$saved"
}

# A CA and a server certificate for 127.0.0.1, made for this run only.
make_certificate() {
  local dir="$demo/tls"
  rm -rf "$dir" && mkdir -p "$dir"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$dir/ca.key" \
    -out "$dir/ca.pem" -days 1 -subj "/CN=Demo CA" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$dir/server.key" \
    -out "$dir/server.csr" -subj "/CN=localhost" 2>/dev/null
  echo "subjectAltName=DNS:localhost,IP:127.0.0.1" > "$dir/san.ext"
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
    -out "$dir/server.pem" -days 1 -extfile "$dir/san.ext" 2>/dev/null
}

# The release number: the last one again while the release folder holds the same files, the
# next one once they changed (a rebuilt client), so that an installed game is updated.
choose_release_number() {
  local digest saved="$demo/release-number.txt" last_number=0 last_digest=""
  digest="$(cd "$release" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-64)"
  [[ -f "$saved" ]] && read -r last_number last_digest < "$saved"
  cliver="$last_number"
  [[ "$digest" == "$last_digest" ]] || cliver=$((last_number + 1))
  echo "$cliver $digest" > "$saved"
}

# The signed update tree: the release with its notes, the news and the launcher's status.
publish_release() {
  local www="$demo/www" publisher="$root/tools/publisher/publish.py"
  rm -rf "$www" "$demo/notes" "$demo/news" && mkdir -p "$www/api" "$demo/notes" "$demo/news"
  printf 'date: 2026-12-14T12:00:00Z\n---\n## Versão 1.0.%s\n\n- O campo de demonstração, com a vila e o braseiro.\n' \
    "$cliver" > "$demo/notes/$cliver.md"
  printf 'slug: boas-vindas\nkind: news\ntitle: Bem-vindo a Rynhallow\ndate: 2026-12-14T12:00:00Z\nsummary: O servidor de demonstração está aberto.\n---\nEntre com a conta **jogador** e explore o campo.\n' \
    > "$demo/news/01-boas-vindas.md"
  "$publisher" publish --key "$update_key" --out "$www" --notes "$demo/notes" "$cliver=1.0.$cliver=$release"
  "$publisher" news --key "$update_key" --out "$www" "$demo/news"
  printf '{"online":true,"players":120}' > "$www/api/status"
  printf '{"base_urls":["https://127.0.0.1:%s/"],"status_url":"https://127.0.0.1:%s/api/status"}' \
    "$tls_port" "$tls_port" > "$demo/launcher-payload.json"
}

# The user nginx's workers run as: the one who starts the demo. Started by root, nginx would
# hand its workers to "nobody", who cannot reach a clone in a folder only its owner may enter
# (root's home, a folder of mktemp -d) and would answer every request with 403.
nginx_user_line() {
  [[ $(id -u) -eq 0 ]] && printf 'user %s %s;\n' "$(id -un)" "$(id -gn)"
  return 0
}

# nginx: the update tree over TLS and the client's status document over plain HTTP.
start_nginx() {
  local dir="$demo/nginx"
  rm -rf "$dir" && mkdir -p "$dir/status" "$dir/logs" "$dir/tmp"
  "$tools/scenefiles/ryn-statusdoc" "$dir/status/status.txt" 0 120 340 601 5 0 0 0 0 0 1 8
  cat > "$dir/nginx.conf" <<CONF
$(nginx_user_line)
worker_processes 1;
error_log $dir/logs/error.log;
pid $dir/nginx.pid;
events { worker_connections 64; }
http {
  access_log $dir/logs/access.log;
  default_type application/octet-stream;
  client_body_temp_path $dir/tmp; proxy_temp_path $dir/tmp;
  fastcgi_temp_path $dir/tmp; uwsgi_temp_path $dir/tmp; scgi_temp_path $dir/tmp;
  server {
    listen 127.0.0.1:$tls_port ssl;
    ssl_certificate $demo/tls/server.pem; ssl_certificate_key $demo/tls/server.key;
    root $demo/www;
  }
  server { listen 127.0.0.1:$status_port; root $dir/status; }
}
CONF
  nginx -p "$dir" -c "$dir/nginx.conf" -g 'daemon off;' &
  pids+=("$!")
  # The launcher, started next, would find no server and stay offline.
  wait_listening "$tls_port" 60 || { echo "nginx never listened:"; cat "$dir/logs/error.log"; exit 1; }
}

# Waits up to $2 seconds for a server to take connections on port $1 of 127.0.0.1.
wait_listening() {
  local end=$((SECONDS + $2))
  while (( SECONDS < end )); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.25
  done
  return 1
}

# Waits up to $3 seconds for the launcher whose log is $1 to be ready to play, reading only
# what this run wrote (past byte $2: the log goes on from run to run). Gives up at once when
# it reports the update server out of reach or an error: the road cannot go on from there.
wait_launcher_ready() {
  local log="$1" start="$2" end=$((SECONDS + $3)) news failure
  while (( SECONDS < end )); do
    news="$(tail -c +$((start + 1)) "$log" 2>/dev/null || true)"
    grep -qF " fase ready: " <<< "$news" && return 0
    failure="$(grep -E " fase (offline|error): " <<< "$news" | tail -n 1 || true)"
    [[ -z "$failure" ]] || { echo "the launcher could not update:${failure#*Z}"; return 1; }
    sleep 0.25
  done
  echo "the launcher never got ready"
  return 1
}

# The knight's gold at entry, and the account's gold kept in storage: a figure of its own, so
# that the character window's stored gold does not read as the carried gold left behind by a
# purchase.
knight_gold=5000
stored_gold=20000
# The item numbers of the short sword and the oak shield in the demo folder's item list
# (scenefiles' kDemoSwordItem and kDemoShieldItem): above 40, or the character window would
# show no sword or shield in the knight's hands.
short_sword=211
oak_shield=212

# The peer: accepts the demo account's login, lists its knight in roster slot 0 and lets it
# into the world (on a port of its own). Its answer to the login waits for the shot of server
# selection, which the automatic login would otherwise leave before the shot is taken; at
# most 8 seconds, within the client's 10 seconds of waiting for an answer. Once the town is
# reported it plays the first hour of first-hour.sh with the player; its output says when
# each part is done.
start_peer() {
  local ms=$((pause * 1000))
  printf 'account "jogador"\npassword "senha"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\ngold %d\ncharacter 0 knight.character\n' "$stored_gold" \
    > "$demo/account.txt"
  printf 'name "Cavaleiro"\nclass 1\nlevel 42\ngold %d\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 %d\nequip 7 %d\nhp 310 400\nmp 90 120\n%s' \
    "$knight_gold" "$short_sword" "$oak_shield" \
    'skills 0x200204
experience 2210000
value4 96
value8 85
figures 52 18 34
size 40
attributes 64 48 40 36
points 4 0 3
critical 6
resist 10 8 12 25
label 3 10
quick 0 33
quick 1 45
quick 2 26
item 0 400 61 20
item 1 405 61 20
tile 2100 2100
own-id 77
slot-code 0
sync-mark
' \
    > "$demo/knight.character"
  printf 'name "Bia"\nclass 1\nlevel 39\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 %d\nequip 7 %d\nhp 80 100\ntile 2097 2104\n' \
    "$short_sword" "$oak_shield" > "$demo/bia.character"
  printf 'name "Golem"\nlevel 30\nhp 900 900\nequip 0 317\ntile 2103 2105\n' > "$demo/golem.character"
  write_merchant "$demo"
  cat > "$demo/session.txt" <<SESSION
accept 600000
hold-for "$shots/02-server-selection.png" 8000
login account.txt 60000
expect 0x1E0 60000 size=16
send char-list account.txt
expect-enter-world 0 300000
send enter-world knight.character
expect-zone-report 0 300000 id=77
# Q and W, whenever the player presses them: the server takes the potion and heals.
answer-potions knight.character 400 hp=100 405 mp=50
$(first_hour_session "$ms")
SESSION
  # On a port the system chooses, which the client learns from RYN_GAME_PORT.
  (cd "$demo" && exec "$tools/gameserver/gameserver" --port 0 --record "$demo/transcript.txt" session.txt) \
    > "$demo/peer.out" &
  peer=$!
  pids+=("$peer")
  wait_text "$demo/peer.out" 60 "listening on" || { echo "the peer never listened"; exit 1; }
  export RYN_GAME_PORT="$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$demo/peer.out")"
}
