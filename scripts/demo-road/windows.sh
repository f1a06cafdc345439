# shellcheck shell=bash
# Windows of the demo, driven the way a player drives them: found by title, clicked with the
# pointer, photographed. Sourced by scripts/demo; expects $shots.

# Waits up to $2 seconds for a visible window titled exactly $1; prints its id.
wait_window() {
  local title="$1" limit="$2" id=""
  for _ in $(seq 1 $((limit * 4))); do
    id="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)"
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}

# Waits up to $2 seconds for the file $1 to hold the text $3.
wait_text() {
  local file="$1" limit="$2" text="$3"
  for _ in $(seq 1 $((limit * 4))); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.25
  done
  return 1
}

# Clicks at ($2, $3) inside window $1.
click_in() {
  local id="$1" x="$2" y="$3"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
}

# The colour "RRGGBB" at ($2, $3) inside window $1, read from the screen.
pixel_in() {
  local id="$1" x="$2" y="$3"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  import -window root -crop "1x1+$((X + x))+$((Y + y))" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# Waits up to $4 seconds for the pixel at ($2, $3) of window $1 to turn copper (red well
# above blue), as the launcher's "JOGAR" does once its page is up and the game can start.
wait_copper() {
  local id="$1" x="$2" y="$3" limit="$4" hex
  for _ in $(seq 1 $((limit * 2))); do
    hex="$(pixel_in "$id" "$x" "$y")"
    [[ -n "$hex" ]] && (( 16#${hex:0:2} > 120 && 16#${hex:0:2} > 16#${hex:4:2} + 60 )) && return 0
    sleep 0.5
  done
  return 1
}

# Saves window $1 as $shots/$2.png, notes the caption $3 for the contact sheet and prints
# the path. The picture is cut from the whole screen: a web view's window read on its own
# comes out black.
shoot() {
  local id="$1" name="$2" caption="${3:-$2}"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$name.png" 2>/dev/null &&
    printf '%s\t%s\n' "$name" "$caption" >> "$shots/captions.tsv" &&
    echo "screenshot: $shots/$name.png"
}

# Joins the shots of captions.tsv, in the order they were taken, into $shots/sheet.png: four
# a row, each with its caption under it.
contact_sheet() {
  local args=() name caption
  while IFS=$'\t' read -r name caption; do
    args+=(-label "$caption" "$shots/$name.png")
  done < "$shots/captions.tsv"
  montage "${args[@]}" -font DejaVu-Sans -pointsize 15 -fill '#F0E8D0' -background '#1A1C24' \
    -tile 4x -geometry 480x360+10+10 "$shots/sheet.png" && echo "contact sheet: $shots/sheet.png"
}

# Waits up to $2 seconds for process $1 to end.
wait_gone() {
  local pid="$1" limit="$2"
  for _ in $(seq 1 $((limit * 4))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.25
  done
  return 1
}

# Right-clicks the ground ahead of the player in window $1, right of him and three quarters
# down (below the horizon of the settled camera, which looks out over the field; clear of
# the HUD, the chat and the player), once a second until the file
# $2 holds the text $3 (the peer has seen the route), for up to $4 seconds. The field
# holds the first clicks back while it settles.
walk_until() {
  local id="$1" file="$2" text="$3" limit="$4"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + WIDTH * 5 / 8)) $((Y + HEIGHT * 3 / 4))
  for _ in $(seq 1 "$limit"); do
    xdotool click 3
    wait_text "$file" 1 "$text" && return 0
  done
  return 1
}

# How many pixels of the rectangle ($2, $3, $4 x $5) of window $1 an awk test $6 on r, g
# and b (0..255) accepts, read from the screen.
count_pixels() {
  local id="$1" x="$2" y="$3" w="$4" h="$5" test="$6"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  import -window root -crop "${w}x${h}+$((X + x))+$((Y + y))" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { r = $3 + 0; g = $4 + 0; b = $5 + 0; if ('"$test"') n++ } END { print n + 0 }'
}

# Moves the pointer to ($2, $3) in window $1, a pixel back and forth as a hand does, until
# at least $5 pixels of the 120 x 120 square around it pass the test $4 (a character's
# outline under the pointer), for up to $6 seconds.
hover_until() {
  local id="$1" x="$2" y="$3" test="$4" least="$5" limit="$6" nudge=0
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  for _ in $(seq 1 "$limit"); do
    nudge=$((1 - nudge))
    xdotool mousemove $((X + x + nudge)) $((Y + y))
    sleep 0.5
    (( $(count_pixels "$id" $((x - 60)) $((y - 60)) 120 120 "$test") >= least )) && return 0
    sleep 0.5
  done
  return 1
}

# Clicks button $1 where the pointer is, once every two seconds, until the file $2 holds the
# text $3, for up to $4 seconds.
click_until() {
  local button="$1" file="$2" text="$3" limit="$4"
  for _ in $(seq 1 $(((limit + 1) / 2))); do
    xdotool click "$button"
    wait_text "$file" 2 "$text" && return 0
  done
  return 1
}
