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
# The walk: the route slice of the player's right click.
expect-move "2100 2100 * * *" 300000 id=77
print "walked"
sleep $ms
# Chat both ways: Bia says a line, the server sends a notice; the player answers and the
# server says his line back to everyone in view, him too.
send whisper 500 "Olá, Cavaleiro! Bem-vindo a Velmora."
send notice "O servidor de demonstração está aberto"
print "spoken"
expect-whisper "Oi, Bia!" 300000 id=77
send whisper 77 "Oi, Bia!"
print "answered"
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

# Saves the step's picture with its caption for the contact sheet.
shoot_step() {
  local window="$1" name="$2" caption="$3"
  shoot "$window" "$name"
  printf '%s\t%s\n' "$name" "$caption" >> "$shots/captions.tsv"
}

# Presses key $2 in window $1 until at least $3 more pixels of the whole window are window
# blue than before, for up to $4 seconds: a window opened.
key_until_window() {
  local window="$1" key="$2" more="$3" limit="$4" before
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
  before="$(count_pixels "$window" 0 0 "$WIDTH" "$HEIGHT" "$window_blue")"
  xdotool key --window "$window" "$key"
  wait_pixels "$window" 0 0 "$WIDTH" "$HEIGHT" "$window_blue" $((before + more)) "$limit"
}

# The player's hands in the field, each step waited for on the window or on the peer, each
# with a picture. $1 is the game's window.
play_first_hour() {
  local window="$1" glance=$((pause > 0 ? 1 : 0))
  peer_says "announced" || fail "the peer never announced the others"
  sleep "$glance"
  shoot_step "$window" 04-field "O campo: Bia chega andando, o golem aparece num clarão"
  walk_until "$window" "$demo/peer.out" "walked" 120 || fail "the knight never walked"
  sleep "$glance"
  shoot_step "$window" 05-walk "Clique direito no chão: o cavaleiro anda até lá"
  # Chat both ways.
  peer_says "spoken" || fail "the peer never spoke"
  wait_pixels "$window" "${notice_band[@]}" "$white_text" 40 60 || fail "the notice never showed"
  shoot_step "$window" 06-chat-received "Bia fala (balão e conversa); o servidor avisa"
  # Enter opens the chat line; the text goes in, Enter sends it.
  xdotool key --window "$window" Return
  xdotool type --window "$window" --delay 80 "Oi, Bia!"
  shoot_step "$window" 07-chat-typing "A linha de conversa, com o texto"
  xdotool key --window "$window" Return
  peer_says "answered" || fail "the player's line never reached the peer"
  sleep "$glance"
  shoot_step "$window" 08-chat-said "A fala do cavaleiro: no balão e na conversa"
  # The windows, from the field: each key opens its window and closes it again. Escape
  # first takes the keys from the chat line.
  xdotool key --window "$window" Escape
  local key name caption
  for step in "i:09-inventory:I: o inventário" "c:10-character:C: o personagem" "s:11-skills:S: as habilidades" \
              "x:12-quests:X: as missões"; do
    IFS=: read -r key name caption <<< "$step"
    key_until_window "$window" "$key" 4000 60 || fail "the key $key never opened its window"
    sleep "$glance"
    shoot_step "$window" "$name" "$caption"
    xdotool key --window "$window" "$key"
  done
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
