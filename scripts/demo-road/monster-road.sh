# shellcheck shell=bash
# The demo's monster road, both sides of it: outside the town (where blows are allowed)
# the knight fights a golem until its life is gone and it is taken away, casts the frost
# strike of his skill bar on a second golem, and picks up what that one drops. Sourced by
# scripts/demo after first-hour.sh, whose helpers it uses; the first hour calls it after
# the chat list's shot.

# The knight's place in the open field west of the town (the town's cells, x 2052..2171,
# forbid blows), and the golem's, one cell east of him.
monster_knight=(2049 2100)
monster_cell=(2050 2100)

# A number as the two bytes of a record's little-endian 16-bit field, in hex.
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }

# The ground-object record's body: cell x and z, the object's id (3001) and the item's
# number (servers.sh's short sword); then the item's three code-value pairs (none), its
# turn, two bytes a gate reads and the drop-sound flag.
monster_drop="$(le16 "${monster_cell[0]}")$(le16 "${monster_cell[1]}")$(le16 3001)$(le16 "$short_sword")"
monster_drop+="000000000000""00000001"

# The peer's side, after the first hour's last notice.
monster_road_session() {
  cat <<SESSION
# The player has looked at the chat list: the server sends the knight through a portal to
# the open field, and a golem appears beside him.
hold-for "$shots/07-chat-list.png" 300000
send create-human knight.character id=77 tile ${monster_knight[*]} arrival=3
send create-human golem.character id=1500 tile ${monster_cell[*]} arrival=2
print "outside"
# Three blows of the knight's sword, each answered with its damage; the third fells it.
# Other attack records (a timed one, a blow at nothing) may come between them.
expect-attack "AttackerId=77 Target0=1500" 300000 id=77 others=skip
send attack 0x39D 77 mp=90 1500:300
send points 1500 600 0
expect-attack "AttackerId=77 Target0=1500" 300000 id=77 others=skip
send attack 0x39D 77 mp=90 1500:300
send points 1500 300 0
expect-attack "AttackerId=77 Target0=1500" 300000 id=77 others=skip
send attack 0x39D 77 mp=90 1500:300
send points 1500 0 0
print "felled"
# Once the player has seen it lie there, the server takes it away.
hold-for "$shots/14-fight.png" 300000
send leave 1500 1
print "gone"
# A second golem: the knight's frost strike (skill 33, the first cell of his bar) fells it.
send create-human golem.character id=1501 tile ${monster_cell[*]} arrival=2
print "another"
expect-cast "AttackerId=77 SkillIndex=33 Target0=1501" 300000 id=77 others=skip
print "cast"
hold-for "$shots/15-skill.png" 300000
send attack 0x39D 77 skill=33 mp=80 1501:900
send points 1501 0 0
send leave 1501 1
# Its drop where it fell: a short sword (item ${short_sword}) as ground object 3001, with
# the drop's sound; picked up, it comes into the cell the client named: the first free one
# for its size, below the potions.
send packet 0x26E 0 ${monster_drop}
print "dropped"
expect-pick-up "* 3001 ${monster_cell[*]}" 300000 id=77
send item-received 77 5 ${short_sword}
# Picked up, it leaves the ground.
send packet 0x16F 0 $(le16 3001)0000
print "picked"
SESSION
}

# The red outline the pointer draws around a monster.
monster_outline='r > 200 && g < 64 && b < 64'
# Where the golem's body shows, one cell east of the knight, once the camera has settled
# behind him, and the places around it the pointer tries while it looks for the body.
golem_spot=(552 298)

# Moves the pointer over the one standing at ($3, $4) in window $1 until the outline $2 (an
# awk test of r, g and b) shows around him, trying the places around that spot $5 pixels
# apart, for up to 90 seconds.
point_at() {
  local window="$1" outline="$2" spot_x="$3" spot_y="$4" step="$5" end=$((SECONDS + 90)) dx dy x y n base
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y)=')"
  while (( SECONDS < end )); do
    for dy in 0 -1 1 -2; do
      for dx in 0 -1 1 -2 2; do
        x=$((spot_x + dx * step)) y=$((spot_y + dy * step))
        xdotool mousemove $((X + 20)) $((Y + 20))
        sleep 0.2
        base="$(count_pixels "$window" $((x - 50)) $((y - 50)) 100 100 "$outline")"
        xdotool mousemove $((X + x)) $((Y + y))
        sleep 0.2
        n="$(count_pixels "$window" $((x - 50)) $((y - 50)) 100 100 "$outline")"
        (( n > base + 40 )) && return 0
      done
    done
  done
  return 1
}

# Clicks where the pointer is, once a second, until the peer has printed $1; at most $2
# seconds.
click_until_peer() {
  local text="$1" limit="$2"
  for _ in $(seq 1 "$limit"); do
    xdotool click 1
    wait_text "$demo/peer.out" 1 "$text" && return 0
  done
  return 1
}

# The white letters of the selected monster's name and hit points at the top of the view.
target_panel=(380 5 160 40)
target_text='r > 208 && g > 208 && b > 208'

# The pale rays of the frost strike over the golem, and where they rise.
frost_glare='r > 192 && g > 192 && b > 192'
frost_area=(472 168 160 130)

# How many pixels of the rectangle ($2, $3, $4 x $5) of the picture $1 pass the awk test $6.
pixels_in_picture() {
  local picture="$1" x="$2" y="$3" w="$4" h="$5" test="$6"
  convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- 2>/dev/null |
    od -An -v -tu1 -w3 | awk "{ r = \$1; g = \$2; b = \$3 } $test { n++ } END { print n + 0 }"
}

# Presses the first cell's key of the skill bar until a picture of window $1 shows the frost
# strike's rays over the golem (the skill rests two seconds between casts; the rays last about
# a second, so the picture kept is the one that shows them; the peer answers the cast once it
# is kept).
cast_frost_strike() {
  local window="$1" base picture="$shots/15-skill-try.png" end
  base="$(count_pixels "$window" "${frost_area[@]}" "$frost_glare")"
  for _ in $(seq 1 20); do
    xdotool key --window "$window" 1
    end=$((SECONDS + 3))
    while (( SECONDS < end )); do
      shoot "$window" 15-skill-try > /dev/null
      if (( $(pixels_in_picture "$picture" "${frost_area[@]}" "$frost_glare") > base + 150 )); then
        mv "$picture" "$shots/15-skill.png" && echo "screenshot: $shots/15-skill.png"
        printf '%s\t%s\n' 15-skill "1: golpe de gelo da barra no segundo golem" >> "$shots/captions.tsv"
        return 0
      fi
    done
  done
  rm -f "$picture"
  return 1
}

# Clicks the ground around the golem's spot in window $1 until the peer has seen the pick-up
# of the drop lying there.
pick_up_drop() {
  local window="$1" dx dy
  for _ in 1 2 3; do
    for dy in 20 0 40 -20; do
      for dx in 0 -20 20 -40 40; do
        click_in "$window" $((golem_spot[0] + dx)) $((golem_spot[1] + dy))
        wait_text "$demo/peer.out" 1 "picked" && return 0
      done
    done
  done
  return 1
}

# The player's hands. $1 is the game's window.
play_monster_road() {
  local window="$1" glance=$((pause > 0 ? 1 : 0))
  peer_says "outside" || fail "the peer never sent the knight out of the town"
  point_at "$window" "$monster_outline" "${golem_spot[@]}" 30 || fail "the golem never showed under the pointer"
  click_until_peer "felled" 120 || fail "the knight never felled the golem"
  sleep "$glance"
  shoot_step "$window" 14-fight "Fora da cidade: golpes até a vida do golem zerar"
  peer_says "gone" || fail "the peer never took the golem away"
  wait_few_pixels "$window" "${target_panel[@]}" "$target_text" 40 60 || fail "the felled golem never left"
  peer_says "another" || fail "the peer never sent the second golem"
  point_at "$window" "$monster_outline" "${golem_spot[@]}" 30 || fail "the second golem never showed under the pointer"
  cast_frost_strike "$window" || fail "the frost strike never showed"
  peer_says "cast" || fail "the peer never read the frost strike"
  peer_says "dropped" || fail "the golem never dropped anything"
  pick_up_drop "$window" || fail "the knight never picked up the drop"
  local base
  base="$(blue_in "$window")"
  xdotool key --window "$window" i
  blue_until "$window" more $((base + 4000)) || fail "the inventory never opened"
  sleep "$glance"
  shoot_step "$window" 16-drop "A espada que o golem deixou, no inventário"
  xdotool key --window "$window" i
  blue_until "$window" fewer $((base + 2000)) || fail "the inventory never closed"
}
