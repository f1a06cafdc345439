# shellcheck shell=bash
# The demo's first hour in the field, both sides of it: the peer's session (what the server
# says and what it waits for) and the player's hands (keys and clicks on the game's window,
# each step waited for on what the window shows and what the peer has seen, each with a
# screenshot). Sourced by scripts/demo; expects $demo, $pause and the helpers of
# windows.sh.

# The characters: the knight (skills 26, 33 and 45 learned and on the bar's keys 1, 2 and
# 3), Bia, a golem one cell east of the knight and a merchant one cell north-west of him.
write_characters() {
  printf 'name "Cavaleiro"\nclass 1\nlevel 42\ngold 5000\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 1 27 1\nequip 7 7\n%s' \
    'hp 310 400
mp 90 120
skills 0x200204
quick 0 33
quick 1 45
quick 2 26
item 0 412 61 20
tile 2100 2100
own-id 77
slot-code 0
sync-mark
' > "$demo/knight.character"
  printf 'name "Bia"\nclass 1\nlevel 39\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 1\nequip 7 7\nhp 80 100\ntile 2097 2104\n' \
    > "$demo/bia.character"
  printf 'name "Golem"\nlevel 30\nhp 900 900\nvalue4 1\nsize 1000\nequip 0 11\nequip 1 100\nequip 2 101\ntile 2101 2100\n' \
    > "$demo/golem.character"
  printf 'name "Mercador"\nlevel 10\nhp 100 100\nkind 1\nequip 0 11\ntile 2099 2101\n' > "$demo/merchant.character"
}

# The ground object the golem leaves (0x26E): at its cell, object id 3001, a potion.
golem_drop() {
  # cell x 2101 (0x0835), cell y 2100 (0x0834), id 3001 (0x0BB9), item 412 (0x019C) with
  # five of it (61, 5), no turn, no gate, drop sound.
  echo "send packet 0x26E 0 35083408B90B9C013D05000000000000000100000000"
}

# The session after the world entry, in the order the player plays it. $1 is the pause in
# milliseconds.
first_hour_session() {
  local ms="$1"
  cat <<SESSION
# Bia walks by before the client knows her: the field, once up, asks who she is.
send move 500 0 2097 2104 2099 2104 "66"
expect-request-object 500 300000
send create-human bia.character id=500 tile 2099 2104
sleep $ms
send create-human golem.character id=1500 arrival=2
send create-human merchant.character id=1600
print "announced"
# The fight: the player's first blow, then his blows answered until the golem falls, lies
# down, sinks away and leaves a potion on the ground.
expect-attack "AttackerId=77 Target0=1500 SkillIndex=-1" 300000 id=77
send attack 0x39D 77 mp=90 1500:280
print "struck"
expect-attack "AttackerId=77 Target0=1500" 300000 id=77 others=skip
send attack 0x39D 77 flags=2 mp=90 1500:340
expect-attack "AttackerId=77 Target0=1500" 300000 id=77 others=skip
send attack 0x39D 77 mp=90 1500:280
send points 1500 0 0
print "felled"
sleep 1500
send leave 1500 1
$(golem_drop)
print "dropped"
# The merchant: his goods, and a sword bought from them.
expect 0x27B 300000 id=77 size=16 at=12:4006
send shop-list 1 1600 210 412
print "shop"
expect 0x379 300000 id=77 size=24
send item-received 77 2 210
print "bought"
# Chat both ways: Bia says a line and whispers, the server sends a notice, the player
# answers, and the server says his line back to everyone in view, him too.
send whisper 500 "Olá, Cavaleiro! Que espada bonita."
send chat 500 "Bia" "Psiu: quer entrar no meu grupo?" 0
send notice "Evento: dobro de experiência até o anoitecer"
print "spoken"
expect-whisper "Oi, Bia!" 300000 id=77
send whisper 77 "Oi, Bia!"
print "answered"
# The party: Bia invites, the player accepts, she joins.
send party-join 500 Bia present=0 hp=80 max=100
print "invited"
expect 0x3AB 300000 id=77 size=32
send party-member 500 Bia hp=80 max=100
print "joined"
# The walk, last: the route slice of the player's right click.
expect-move "* * * * *" 300000 id=77
print "walked"
expect-close 300000
SESSION
}

# Awk tests of a pixel's r, g and b (count_pixels): the white outline of a monster under the
# pointer, the green one of a merchant.
outline_white='r > 235 && g > 235 && b > 235'
outline_green='g > 150 && r < 110 && b < 110 && g > r + 60'

# Where things stand in the 1024 x 768 game window once the camera has settled behind the
# knight (yaw a quarter turn, looking down): the golem on the cell east of him, the merchant
# south-west of him; the shop's first goods cell; Bia's row in the party list; the menu's
# options entry.
golem_at=(550 292)
merchant_at=(459 318)
shop_first_at=(485 83)
party_row_at=(50 320)
options_at=(512 372)

# The player's hands in the field, each step waited for on the window and on the peer, each
# with a picture. $1 is the game's window.
play_first_hour() {
  local window="$1" glance=$((pause > 0 ? 1 : 0))
  peer_says "announced" || fail "the peer never announced the others"
  sleep "$glance"
  shoot "$window" 04-field "O campo: Bia, o golem e o mercador chegam"
  # The fight: the golem outlined under the pointer, selected by a click and struck by the
  # next; the knight strikes on by himself until it falls.
  hover_until "$window" "${golem_at[@]}" "$outline_white" 20 90 || fail "the golem never showed under the pointer"
  click_until 1 "$demo/peer.out" "struck" 120 || fail "the knight never struck the golem"
  sleep 0.5
  shoot "$window" 05-strike "Golpes no golem: o dano sobe e a barra desce"
  peer_says "felled" || fail "the golem never fell"
  sleep 1
  shoot "$window" 06-golem-falls "O golem cai sem vida"
  peer_says "dropped" || fail "the golem never left"
  sleep 3
  shoot "$window" 07-golem-gone "O golem afunda e some; no chão brilha a poção que deixou"
  # The merchant: outlined in green, a click opens his shop; a click on the sword buys it.
  hover_until "$window" "${merchant_at[@]}" "$outline_green" 4 60 || fail "the merchant never showed under the pointer"
  click_until 1 "$demo/peer.out" "shop" 60 || fail "the merchant never opened his shop"
  sleep 1
  shoot "$window" 08-shop "A loja do mercador: espada dourada e poções"
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + shop_first_at[0])) $((Y + shop_first_at[1]))
  sleep 1
  shoot "$window" 09-shop-tooltip "A dica da espada: preço e descrição"
  click_until 1 "$demo/peer.out" "bought" 60 || fail "the sword was never bought"
  sleep 1
  shoot "$window" 10-bought "Comprada: a espada no inventário"
  xdotool key --window "$window" Escape
  # Chat both ways.
  peer_says "spoken" || fail "the peer never spoke"
  sleep "$glance"
  shoot "$window" 11-chat-received "Bia fala e sussurra; o servidor avisa um evento"
  xdotool key --window "$window" Return
  sleep 0.5
  xdotool type --window "$window" --delay 80 "Oi, Bia!"
  sleep 0.5
  shoot "$window" 12-chat-typing "A linha de conversa aberta, com o texto"
  xdotool key --window "$window" Return
  peer_says "answered" || fail "the player's line never reached the peer"
  sleep 1
  shoot "$window" 13-chat-said "A fala do cavaleiro: no balão e na conversa"
  # The party: Bia's invitation row, accepted by a click.
  peer_says "invited" || fail "the invitation never came"
  sleep 1
  shoot "$window" 14-party-invitation "O convite de Bia na lista do grupo"
  xdotool mousemove $((X + party_row_at[0])) $((Y + party_row_at[1]))
  click_until 1 "$demo/peer.out" "joined" 60 || fail "the invitation was never accepted"
  sleep 1
  shoot "$window" 15-party "Bia no grupo"
  # The windows, from the field.
  local key name caption
  for step in "i:16-inventory:I: inventário" "c:17-character:C: personagem" "s:18-skills:S: habilidades" \
              "x:19-quests:X: missões" "m:20-minimap:M: minimapa" "m:21-map:M de novo: o mapa"; do
    IFS=: read -r key name caption <<< "$step"
    xdotool key --window "$window" "$key"
    sleep 1
    shoot "$window" "$name" "$caption"
    [[ "$key" == m ]] || xdotool key --window "$window" "$key"
  done
  xdotool key --window "$window" m
  # Escape with nothing open shows the menu; its entry opens the options.
  for _ in 1 2 3 4; do xdotool key --window "$window" Escape; sleep 0.3; done
  sleep 1
  shoot "$window" 22-menu "Esc: o menu, com as opções"
  xdotool mousemove $((X + options_at[0])) $((Y + options_at[1])) click 1
  sleep 1.5
  shoot "$window" 23-options "As opções do jogo"
  xdotool key --window "$window" Escape
  walk_until "$window" "$demo/peer.out" "walked" 120 || fail "the knight never walked"
  sleep "$pause"
  shoot "$window" 24-walk "Clique direito no chão: o cavaleiro anda até lá"
}
