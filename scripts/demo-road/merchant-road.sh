# shellcheck shell=bash
# The demo's merchant road, both sides of it: a merchant comes to the knight; a click on him
# asks for his goods and his list opens the shop; a click on the golden sword buys it, and
# the server gives it into the inventory; put on the knight's first hand (in place of his
# plain sword), it shows in his hand. Sourced by scripts/demo after monster-road.sh and
# social-road.sh, whose helpers it uses; the first hour calls it after the social road.

# The merchant (id 1600 = 0x0640), on the cell where the golems stood, one cell east of the
# knight; his goods, the golden sword (210) first; and the inventory slot the sword comes
# into: the first free cell for its size, column by column (the life potions fill slot 0, the
# golem's short sword slot 5).
merchant_id=1600
merchant_goods=(210 "$short_sword" "$oak_shield" 400)
bought_slot=10
# The golden sword's price in the demo's item list (the knight's gold is servers.sh's).
golden_sword_price=1200

# The peer's side, after the party.
merchant_road_session() {
  cat <<SESSION
# Once the player has seen the minimap, a merchant comes.
hold-for "$shots/22-minimap.png" 300000
send create-human merchant.character id=${merchant_id} tile ${monster_cell[*]}
print "merchant"
# The click on him names him (16 bytes: the merchant's id, then zeros).
expect 0x27B 300000 id=77 size=16 at=12:$(le16 "$merchant_id")0000 others=skip
send shop-list 1 ${merchant_id} ${merchant_goods[*]}
print "shop"
# The buy, read whole: the merchant, shop slot 0 (the sword's cell), inventory slot
# ${bought_slot}, and zeros after them.
expect-buy "${merchant_id} 0 ${bought_slot}" 300000 id=77
send item-received 77 ${bought_slot} 210
# The purchase is paid: the knight's gold as it is now.
send gold-set 77 $((knight_gold - golden_sword_price))
print "bought"
# Put on the first hand (equipment slot 6) from its cell; the answer names the source
# first, and the plain sword the hand held goes into the cell the golden one left.
expect-item-move "0 6 1 ${bought_slot} 0" 300000 id=77
send item-move 77 1 ${bought_slot} 0 6
print "equipped"
SESSION
}

# The merchant as the server describes him: a townsman of the knight's build, no helmet, no
# weapons, merchant kind 1 (a shop).
write_merchant() {
  printf 'name "Mercador"\nlevel 20\nhp 200 200\nkind 1\nequip 0 11\nequip 2 101\n' > "$1/merchant.character"
}

# The green outline the pointer draws around a merchant, and where his body shows, beside
# the knight, once the camera has settled behind him.
merchant_outline='r < 64 && g > 200 && b < 64'
merchant_spot=(545 302)

# Where the cells show in the 1024 x 768 window: the shop's first (the golden sword) and the
# inventory's cell of the bought sword while the shop is open beside the inventory; that
# cell once the inventory and the character window are open; the character window's first
# hand (equipment slot 6, the sixth of its grids).
shop_first_cell=(485 82)
bought_cell=(735 229)
first_hand_cell=(276 181)
cell_size=32

# The golden sword's colours (its icon; its blade, lit or in shade, in the knight's hand).
golden='r > 112 && g > 72 && r > g + 16 && g > b + 48'
# Around the knight's hand, clear of his yellow name and of the merchant beside him.
knight_hand=(470 280 55 80)
# A place for the pointer on the water below the knight, clear of him and of the windows.
clear_of_the_knight=(552 600)

# The square of window plate around the cell centred at ($1, $2): "x y width height".
plate_around() {
  echo $(($1 - 2 * cell_size)) $(($2 - 2 * cell_size)) $((4 * cell_size)) $((4 * cell_size))
}

# "x y count" for the plate around the cell at ($2, $3) of window $1, its window-blue pixels
# counted while the window is open.
open_plate() {
  echo "$2 $3 $(count_pixels "$1" $(plate_around "$2" "$3") "$window_blue")"
}

# Waits up to $2 seconds for the plates after it (each as open_plate gave it) to give way to
# the world: each to fewer than half the window-blue pixels it had open. Counted there and
# not over the whole window, whose own dark blue (the shadows on the water, moving with the
# sun and the characters) changes while the road goes on.
wait_plates_gone() {
  local window="$1" seconds="$2" plate x y open
  shift 2
  for plate in "$@"; do
    read -r x y open <<< "$plate"
    wait_few_pixels "$window" $(plate_around "$x" "$y") "$window_blue" $((open / 2)) "$seconds" || return 1
  done
}

# Golden pixels in the cell centred at ($2, $3) of window $1.
golden_in_cell() {
  count_pixels "$1" $(($2 - cell_size / 2)) $(($3 - cell_size / 2)) "$cell_size" "$cell_size" "$golden"
}

# Clicks at ($2, $3) in window $1 until the peer has printed $4: at most $5 clicks, each
# given a few seconds (a second click would ask twice).
click_once_until_peer() {
  local window="$1" x="$2" y="$3" text="$4"
  for _ in $(seq 1 "$5"); do
    click_in "$window" "$x" "$y"
    wait_text "$demo/peer.out" 5 "$text" && return 0
  done
  return 1
}

# The player's hands. $1 is the game's window.
play_merchant_road() {
  local window="$1" glance=$((pause > 0 ? 1 : 0)) base bare
  peer_says "merchant" || fail "the merchant never came"
  point_at "$window" "$merchant_outline" "${merchant_spot[@]}" 10 || fail "the merchant never showed under the pointer"
  base="$(blue_in "$window")"
  click_until_peer "shop" 60 || fail "a click on the merchant never asked for his goods"
  blue_until "$window" more $((base + 4000)) || fail "the shop never opened"
  wait_pixels "$window" $((shop_first_cell[0] - 16)) $((shop_first_cell[1] - 16)) 32 32 "$golden" 20 30 ||
    fail "the golden sword never showed in the shop"
  sleep "$glance"
  shoot_step "$window" 23-shop "O mercador: um clique abre a loja, com a espada dourada"
  # A click on the sword buys it; the server gives it into the inventory.
  click_once_until_peer "$window" "${shop_first_cell[@]}" "bought" 6 || fail "the click on the sword never bought it"
  wait_pixels "$window" $((bought_cell[0] - 16)) $((bought_cell[1] - 16)) 32 32 "$golden" 20 30 ||
    fail "the bought sword never showed in the inventory"
  sleep "$glance"
  shoot_step "$window" 24-bought "Comprada: a espada dourada no inventário"
  # Escape closes the shop with the inventory (the first may only take the keys from the
  # chat line); the knight's hand, before, is counted with the pointer on the water below.
  local tries shop inventory
  move_in "$window" "${clear_of_the_knight[@]}"
  shop="$(open_plate "$window" "${shop_first_cell[@]}")"
  inventory="$(open_plate "$window" "${bought_cell[@]}")"
  for tries in 1 2 3; do
    xdotool key --window "$window" Escape
    wait_plates_gone "$window" 5 "$shop" "$inventory" && break
    (( tries < 3 )) || fail "Escape never closed the shop"
  done
  bare="$(count_pixels "$window" "${knight_hand[@]}" "$golden")"
  # I and C: the inventory beside the character window.
  xdotool key --window "$window" i
  wait_pixels "$window" $((bought_cell[0] - 16)) $((bought_cell[1] - 16)) 32 32 "$golden" 20 30 ||
    fail "the inventory never opened with the sword"
  xdotool key --window "$window" c
  blue_until "$window" more $((base + 40000)) || fail "C never opened the character window"
  # Taken from its cell, the sword follows the pointer to the first hand; put down there,
  # the move goes to the server, whose answer puts it in the hand.
  click_in "$window" "${bought_cell[@]}"
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + first_hand_cell[0])) $((Y + first_hand_cell[1]))
  wait_pixels "$window" $((first_hand_cell[0] - 24)) $((first_hand_cell[1] - 24)) 48 48 "$golden" 20 30 ||
    fail "the sword never followed the pointer"
  click_once_until_peer "$window" "${first_hand_cell[@]}" "equipped" 6 || fail "the sword never went to the hand"
  move_in "$window" "${clear_of_the_knight[@]}"
  wait_pixels "$window" $((first_hand_cell[0] - 16)) $((first_hand_cell[1] - 16)) 32 32 "$golden" 20 30 ||
    fail "the first hand's cell never showed the sword"
  local character
  inventory="$(open_plate "$window" "${bought_cell[@]}")"
  character="$(open_plate "$window" "${first_hand_cell[@]}")"
  xdotool key --window "$window" c
  xdotool key --window "$window" i
  wait_plates_gone "$window" 60 "$inventory" "$character" || fail "the windows never closed"
  wait_pixels "$window" "${knight_hand[@]}" "$golden" $((bare + 30)) 30 || fail "the golden sword never showed in the knight's hand"
  sleep "$glance"
  shoot_step "$window" 25-equipped "Na mão do cavaleiro: a espada dourada no lugar da simples"
}
