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
# The fight: the player's strikes, answered until the golem falls, lies down and leaves,
# with a skill from the bar between them; it drops a potion.
expect-attack "AttackerId=77 Target0=1500" 300000 id=77
send attack 0x39D 77 1500:280
print "struck"
expect-attack "AttackerId=77 Target0=1500" 300000 id=77
send attack 0x39D 77 skill=33 1500:340
print "cast"
expect-attack "AttackerId=77 Target0=1500" 300000 id=77
send attack 0x39D 77 1500:280
send points 1500 0 0
print "felled"
sleep 1500
send leave 1500 1
$(golem_drop)
print "dropped"
expect-pick-up "* 3001 2101 2100" 300000 id=77
send item-received 77 1 412 61 5
send packet 0x16F 0 B90B0000
print "picked"
# The merchant: his goods, a sword bought, taken to the hand.
expect 0x27B 300000 id=77 size=16 at=12:4006
send shop-list 1 1600 210 412
print "shop"
expect 0x379 300000 id=77 size=24
send item-received 77 2 210
print "bought"
expect-item-move "0 6 1 2 0" 300000 id=77
send item-move 77 1 2 0 6
print "equipped"
# Chat both ways: Bia says a line and whispers, the server sends a notice, the player
# answers.
send whisper 500 "Olá, Cavaleiro! Que espada bonita."
send chat 500 "Bia" "Psiu: quer entrar no meu grupo?" 0
send notice "Evento: dobro de experiência até o anoitecer"
print "spoken"
expect-whisper "Olá, Bia!" 300000 id=77
# As a server does, it says the player's line back to everyone in view, the speaker too.
send whisper 77 "Olá, Bia!"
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

# Awk tests of a pixel's r, g and b (count_pixels): the pure red outline of a monster under
# the pointer, the green one of a merchant.
outline_red='r > 200 && g < 64 && b < 64'
outline_green='r < 64 && g > 200 && b < 64'

# Where things stand in the 1024 x 768 game window once the camera has settled behind the
# knight (yaw a quarter turn, looking down): the golem on the cell east of him, its drop,
# the merchant north-west of him; the shop's first goods cell; the inventory's third cell
# and the character window's first hand.
golem_at=(552 298)
drop_at=(552 312)
merchant_at=(470 268)
shop_sword_at=(0 0)
inventory_third_at=(0 0)
hand_at=(0 0)
party_row_at=(40 240)

# The player's hands in the field, each step waited for on the window and on the peer, each
# with a picture. $1 is the game's window.
play_first_hour() {
  local window="$1" glance=$((pause > 0 ? 1 : 0))
  peer_says "announced" || fail "the peer never announced the others"
  sleep "$glance"
  shoot "$window" 04-field "O campo: Bia, o golem e o mercador"
  # The fight: the golem outlined in red under the pointer, selected by a click and struck.
  hover_until "$window" "${golem_at[@]}" "$outline_red" 40 90 || fail "the golem never showed under the pointer"
  click_until 1 "$demo/peer.out" "struck" 120 || fail "the knight never struck the golem"
  sleep 0.5
  shoot "$window" 05-strike "Um golpe no golem: o dano sobe sobre ele"
  # A skill from the bar: the 1 key casts the frost strike on the selected golem.
  for _ in $(seq 1 60); do
    xdotool key --window "$window" 1
    wait_text "$demo/peer.out" 2 "cast" && break
  done
  grep -qF "cast" "$demo/peer.out" || fail "the skill on key 1 was never cast"
  sleep 0.3
  shoot "$window" 06-skill "Tecla 1: Golpe Glacial no golem"
  hover_until "$window" "${golem_at[@]}" "$outline_red" 40 30 || true
  click_until 1 "$demo/peer.out" "felled" 120 || fail "the last blow never came"
  sleep 1
  shoot "$window" 07-golem-falls "O golem cai sem vida"
  peer_says "dropped" || fail "the golem never left its drop"
  sleep 2
  shoot "$window" 08-drop "O golem some e deixa uma poção no chão"
}

# The rest of the first hour: the drop picked up, the merchant's sword bought and held, the
# chat both ways, the party, the windows and the walk.
play_second_half() {
  local window="$1"
  hover_until "$window" "${drop_at[@]}" 'r > 200 && g > 200 && b > 200' 1 20 || true
  click_until 1 "$demo/peer.out" "picked" 60 || fail "the potion was never picked up"
  xdotool key --window "$window" i
  sleep 1
  shoot "$window" 09-picked "A poção apanhada, no inventário"
  xdotool key --window "$window" Escape
  hover_until "$window" "${merchant_at[@]}" "$outline_green" 40 60 || fail "the merchant never showed under the pointer"
  click_until 1 "$demo/peer.out" "shop" 60 || fail "the merchant never opened his shop"
  sleep 1
  shoot "$window" 10-shop "A loja do mercador"
}
