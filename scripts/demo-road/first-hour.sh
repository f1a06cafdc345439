# shellcheck shell=bash
# The demo's first hour in the field, both sides of it: the peer's session (what the server
# says and what it waits for) and the player's hands (keys and clicks on the game's window,
# each step waited for on what the window shows or what the peer has seen, each with a
# screenshot and its caption). Sourced by scripts/demo; expects $demo, $pause, $shots and
# the helpers of windows.sh, and a `fail` that ends the run.

# The session after the knight's zone report, in the order the player plays it. $1 is the
# pause in milliseconds.
first_hour_session() {
  local ms="$1"
  cat <<SESSION
sleep $ms
send create-human bia.character id=500
send create-human golem.character id=1500 arrival=2
send move 500 0 2097 2104 2100 2104 "666"
print "announced"
# The walk: the route slice of the player's right click (a click the field took as held
# may have sent a first step of its own, so the slice may start beside the entry cell).
expect-move "* * * * *" 300000 id=77
print "walked"
# The player's picture of the walk comes first: the notice shows for four seconds.
sleep $((ms + 3000))
# Chat: Bia says a line, the server sends a notice (three times over, so that it stays up
# the ten seconds a busy machine may take to look).
send whisper 500 "Olá, Cavaleiro! Bem-vindo a Velmora."
send notice "O servidor de demonstração está aberto"
print "spoken"
sleep 3000
send notice "O servidor de demonstração está aberto"
sleep 3000
send notice "O servidor de demonstração está aberto"
$(monster_road_session)
$(social_road_session "$ms")
$(merchant_road_session)
expect-close 300000
SESSION
}

# The windows' dark blue (a little of the world showing through), as an awk test of a
# pixel's r, g and b (count_pixels).
window_blue='r >= 8 && r <= 56 && g >= 16 && g <= 64 && b >= 32 && b <= 80'

# The white letters of the server's notice, in its band across the top of the 1024 x 768
# window.
white_text='r > 230 && g > 230 && b > 230'
notice_band=(300 84 424 18)

# The quest window's first quest, and the box beside the list where a quest's text shows.
first_quest=(180 238)
quest_text=(598 230 292 80)

# The system menu's panel in the middle of the window, its "Opções" entry, and the options
# window's dark red body and stripes.
menu_box=(420 280 180 150)
menu_blue='r >= 24 && r <= 48 && g >= 33 && g <= 57 && b >= 52 && b <= 76'
options_entry=(526 404)
options_shade='(r >= 31 && r <= 47 && g >= 12 && g <= 28 && b >= 12 && b <= 28) || (r >= 49 && r <= 65 && g >= 32 && g <= 48 && b >= 32 && b <= 48)'

# The grown chat list at the left of the window, and the letters of its lines (white and
# yellow).
chat_list=(0 384 220 384)
chat_text='r > 200 && g > 200'

# The loading screen's gold progress bar across the bottom of the window: a click on the
# loading screen is no walk.
loading_bar=(200 680 600 8)
loading_gold='r > 208 && g > 144 && g < 216 && b < 128'

# Saves the step's picture with its caption for the contact sheet.
shoot_step() {
  local window="$1" name="$2" caption="$3"
  shoot "$window" "$name"
  printf '%s\t%s\n' "$name" "$caption" >> "$shots/captions.tsv"
}

# How many pixels of the whole of window $1 are window blue.
blue_in() {
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  count_pixels "$1" 0 0 "$WIDTH" "$HEIGHT" "$window_blue"
}

# Waits up to $4 seconds (60 by default) for window $1 to hold more (with $2 "more") or
# fewer (with $2 "fewer") window-blue pixels than $3: a window opened, or closed.
blue_until() {
  local window="$1" way="$2" mark="$3" n end=$((SECONDS + ${4:-60}))
  while (( SECONDS < end )); do
    n="$(blue_in "$window")"
    if [[ "$way" == more ]]; then (( n > mark )) && return 0; else (( n < mark )) && return 0; fi
    sleep 0.5
  done
  return 1
}

# The player's hands in the field, each step waited for on the window or on the peer, each
# with a picture. $1 is the game's window.
play_first_hour() {
  local window="$1" glance=$((pause > 0 ? 1 : 0))
  peer_says "announced" || fail "the peer never announced the others"
  wait_few_pixels "$window" "${loading_bar[@]}" "$loading_gold" 1000 120 ||
    fail "the field never came out of its loading screen"
  sleep "$glance"
  shoot_step "$window" 04-field "O campo: Bia chega andando, o golem aparece num clarão"
  walk_until "$window" "$demo/peer.out" "walked" 120 || fail "the knight never walked"
  sleep "$glance"
  shoot_step "$window" 05-walk "Clique direito no chão: o cavaleiro anda até lá"
  # Chat.
  peer_says "spoken" || fail "the peer never spoke"
  wait_pixels "$window" "${notice_band[@]}" "$white_text" 40 60 || fail "the notice never showed"
  shoot_step "$window" 06-chat-received "Bia fala, no balão; o servidor avisa"
  # "+" grows the chat list into view, with Bia's line and the notice.
  xdotool key --window "$window" plus
  wait_pixels "$window" "${chat_list[@]}" "$chat_text" 300 30 || fail "the chat list never showed its lines"
  shoot_step "$window" 07-chat-list "+: a lista da conversa, embaixo, com a fala de Bia"
  play_monster_road "$window"
  play_social_road "$window"
  play_merchant_road "$window"
  # The windows, from the field: each key opens its window and closes it again.
  local key name caption base
  for step in "i:08-inventory:I: o inventário" "c:09-character:C: o personagem" "s:10-skills:S: as habilidades" \
              "x:11-quests:X: as missões, com o texto da primeira"; do
    IFS=: read -r key name caption <<< "$step"
    base="$(blue_in "$window")"
    xdotool key --window "$window" "$key"
    blue_until "$window" more $((base + 4000)) || fail "the key $key never opened its window"
    if [[ "$key" == x ]]; then
      click_in "$window" "${first_quest[@]}"
      wait_pixels "$window" "${quest_text[@]}" "$white_text" 100 30 || fail "a click on a quest never showed its text"
    fi
    sleep "$glance"
    shoot_step "$window" "$name" "$caption"
    xdotool key --window "$window" "$key"
    blue_until "$window" fewer $((base + 2000)) || fail "the key $key never closed its window"
  done
  # Escape with no window open shows the menu; its "Opções" opens the options.
  local tries
  for tries in 1 2 3; do
    xdotool key --window "$window" Escape
    wait_pixels "$window" "${menu_box[@]}" "$menu_blue" 20000 10 && break
    (( tries < 3 )) || fail "Escape never showed the menu"
  done
  shoot_step "$window" 12-menu "Esc: o menu, com as Opções"
  for tries in $(seq 1 12); do
    click_in "$window" "${options_entry[@]}"
    wait_pixels "$window" 0 0 1024 768 "$options_shade" 80000 5 && break
    (( tries < 12 )) || fail "the menu's entry never opened the options"
  done
  shoot_step "$window" 13-options "As opções do jogo"
  xdotool key --window "$window" Escape
}

# One picture of every step's screenshot, each with its caption under it.
contact_sheet() {
  local args=() name caption
  while IFS=$'\t' read -r name caption; do
    args+=(-label "$caption" "$shots/$name.png")
  done < "$shots/captions.tsv"
  # ImageMagick's own default font is not installed; fonts-dejavu-core is.
  montage -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 16 -background '#1a1f2b' -fill white \
    "${args[@]}" -tile 3x -geometry 480x360+8+8 "$shots/sheet.png" && echo "contact sheet: $shots/sheet.png"
}
