# shellcheck shell=bash
# The demo's social road, both sides of it: the player says a line with accents, sees it in
# the chat list and over the knight, and the peer hears it whole; Caio whispers from afar;
# Bia invites the knight to her party and one click on the invitation joins. Sourced by
# scripts/demo after first-hour.sh; expects its helpers (shoot_step, peer_says, fail) and
# those of windows.sh.

# What the player types: Portuguese, with its accents.
said_line="Olá, Bia! Já vou à praça."

# The peer's side, after the first hour's notices. $1 is the pause in milliseconds.
social_road_session() {
  local ms="$1"
  cat <<SESSION
print "chat ready"
expect-whisper "$said_line" 300000
print "heard"
sleep $ms
send chat 600 "Caio" "Bem-vindo! Estou longe, mas te vejo na praça." 0
print "whispered"
sleep $ms
send party-join 500 Bia present=0
print "invited"
# The player's click on the invitation: the answer names Bia (500 = 0x01F4).
expect 0x3AB 300000 size=32 id=77 at=12:F401,14:42696100
send party-member 500 Bia index=0 hp=80 max=100
send party-member 77 Cavaleiro index=1 hp=310 max=400
print "joined"
SESSION
}

# The chat's row at the bottom left (the chat line over the chat panel), the typed letters
# in it, and the indigo language box the client shows while a line has the keys.
chat_row=(0 672 320 30)
typed_white='r > 224 && g > 224 && b > 224'
language_box=(650 676 50 26)
# (Deep indigo only: the river by the monster road is blue too.)
language_indigo='r < 40 && g < 60 && b > 110'
# The party list's rows at the left (the party panel, 4 x 112 in the design, under the
# HUD switches, its parts in the column right of the friends list's), 18 pixels apart; a
# row's white name and index.
party_row=(166 130 104 18)
party_second_row=(166 157 104 13)
party_invitation=(196 140)
# The small minimap in the top right corner, and the middle of the window, where M shows
# it enlarged.
minimap_corner=(852 28 172 176)
minimap_middle=(300 150 400 400)
# The player's own line as the chat list echoes it (pink), and a whisper's yellow.
own_line_pink='r > 230 && g >= 150 && g <= 190 && b >= 150 && b <= 190'
whisper_yellow='r > 200 && g > 200 && b < 96'

# A keyboard that types Portuguese: the accented letters of $1 (Latin-1, whose keysyms are
# their code points) on spare keys of the demo's own display, so that xdotool finds them
# rather than swapping a key's letter for each one (a swap the game may read after it was
# undone: the letter was lost).
portuguese_keys() {
  local letters spare
  letters="$(printf '%s' "$1" | grep -o '[^ -~]' | sort -u)"
  mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
  local i=0 letter keysym
  for letter in $letters; do
    keysym="$(printf '%s' "$letter" | iconv -f UTF-8 -t UTF-32BE | od -An -tx1 | tr -d ' \n' | sed 's/^0*//')"
    xmodmap -e "keycode ${spare[i]} = 0x$keysym"
    i=$((i + 1))
  done
}

# Waits up to $8 seconds for at least $7 pixels of that rectangle of window $1 to differ
# clearly from the picture $6 taken of it before (something opened over it);
# wait_restored for fewer than $7 (it closed again).
wait_changed() { picture_until more "$@"; }
wait_restored() { picture_until fewer "$@"; }
picture_until() {
  local way="$1" id="$2" x="$3" y="$4" w="$5" h="$6" before="$7" mark="$8" end=$((SECONDS + $9)) now n
  now="$(mktemp --suffix=.png)"
  while (( SECONDS < end )); do
    crop_of "$id" "$x" "$y" "$w" "$h" "$now"
    n="$(compare -fuzz 15% -metric AE "$before" "$now" null: 2>&1 || true)"
    if [[ "$n" =~ ^[0-9]+$ ]] && { [[ "$way" == more ]] && (( n >= mark )) || { [[ "$way" == fewer ]] && (( n < mark )); }; }; then
      rm -f "$now"
      return 0
    fi
    sleep 0.5
  done
  rm -f "$now"
  return 1
}

# The keys are set before the game starts: a keyboard changed under a running game is one it
# may not read well.
portuguese_keys "$said_line"

# The player's hands on the social road. $1 is the game's window.
play_social_road() {
  local window="$1"
  peer_says "chat ready" || fail "the peer never got to the chat"
  xdotool key --window "$window" Return
  wait_pixels "$window" "${language_box[@]}" "$language_indigo" 200 60 || fail "Enter never opened the chat line"
  xdotool type --window "$window" --delay 60 "$said_line"
  wait_pixels "$window" "${chat_row[@]}" "$typed_white" 200 60 || fail "the typed line never showed"
  shoot_step "$window" 17-chat-typing "Enter abre a linha da conversa: uma frase com acentos"
  xdotool key --window "$window" Return
  wait_pixels "$window" "${chat_list[@]}" "$own_line_pink" 100 60 || fail "the player's line never showed in the chat list"
  shoot_step "$window" 18-chat-said "Enter: a frase na lista e no balão do cavaleiro"
  peer_says "heard" || fail "the peer never heard the player's line whole"
  peer_says "whispered" || fail "Caio never whispered"
  wait_pixels "$window" "${chat_list[@]}" "$whisper_yellow" 100 60 || fail "Caio's whisper never showed"
  shoot_step "$window" 19-whisper "Caio, de longe, sussurra ao cavaleiro"
  # A line that keeps the keys after its Enter lets go of them with Escape (with no line
  # open, Escape would show the menu instead).
  if (( $(count_pixels "$window" "${language_box[@]}" "$language_indigo") >= 200 )); then
    xdotool key --window "$window" Escape
    wait_few_pixels "$window" "${language_box[@]}" "$language_indigo" 200 60 || fail "the chat line kept the keys"
  fi
  # The party: Bia's invitation shows as a row of the party list; one click on it joins.
  peer_says "invited" || fail "Bia never invited the knight"
  wait_pixels "$window" "${party_row[@]}" "$typed_white" 20 60 || fail "the invitation never showed"
  shoot_step "$window" 20-invitation "Bia convida para o grupo: um clique no convite"
  click_in "$window" "${party_invitation[@]}"
  peer_says "joined" || fail "the click on the invitation never joined the party"
  wait_pixels "$window" "${party_second_row[@]}" "$typed_white" 15 60 || fail "the party list never showed the members"
  shoot_step "$window" 21-party "O grupo: Bia e o cavaleiro na lista"
  # The minimap: M opens it in the corner, with the map of the demo's fields.
  local before="$demo/minimap-before.png" middle_before="$demo/minimap-middle-before.png"
  crop_of "$window" "${minimap_corner[@]}" "$before"
  crop_of "$window" "${minimap_middle[@]}" "$middle_before"
  xdotool key --window "$window" m
  wait_changed "$window" "${minimap_corner[@]}" "$before" 12000 60 || fail "M never opened the minimap"
  shoot_step "$window" 22-minimap "M: o minimapa, com o mapa do campo"
  # M again enlarges it in the middle, a third time closes it: left open, it would cover the
  # menu button in the later pictures. The field behind the middle goes on (the merchant may
  # walk in meanwhile), so its closing shows as the enlarged map going away, not as the
  # middle coming back to what it was.
  xdotool key --window "$window" m
  wait_changed "$window" "${minimap_middle[@]}" "$middle_before" 40000 60 || fail "M never enlarged the minimap"
  local enlarged="$demo/minimap-enlarged.png"
  crop_of "$window" "${minimap_middle[@]}" "$enlarged"
  xdotool key --window "$window" m
  wait_changed "$window" "${minimap_middle[@]}" "$enlarged" 40000 60 || fail "M never closed the minimap"
  wait_restored "$window" "${minimap_corner[@]}" "$before" 3000 60 || fail "the minimap stayed in the corner"
}
