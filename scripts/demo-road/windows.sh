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
  move_in "$@"
  xdotool click 1
}

# Moves the pointer to ($2, $3) inside window $1.
move_in() {
  local id="$1" x="$2" y="$3"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + x)) $((Y + y))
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

# Saves window $1 as $shots/$2.png and prints the path. The picture is cut from the whole
# screen: a web view's window read on its own comes out black. A busy display sometimes
# fails a read (import ends with an error): it is read again, at most three times.
shoot() {
  local id="$1" name="$2" tries
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  for tries in 1 2 3; do
    if import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$name.png" 2>/dev/null; then
      echo "screenshot: $shots/$name.png"
      return 0
    fi
    (( tries < 3 )) && sleep 0.5
  done
  echo "the screenshot $name failed"
  return 1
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

# Right-clicks the ground ahead of the player in window $1, right of him and five eighths
# down (below the horizon of the settled camera, which looks out over the field; clear of
# the HUD, the greeting page under it, the chat and the player), once a second until the file
# $2 holds the text $3 (the peer has seen the route), for up to $4 seconds. The field
# holds the first clicks back while it settles.
walk_until() {
  local id="$1" file="$2" text="$3" limit="$4"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + WIDTH * 5 / 8)) $((Y + HEIGHT * 5 / 8))
  for _ in $(seq 1 "$limit"); do
    xdotool click 3
    wait_text "$file" 1 "$text" && return 0
  done
  return 1
}

# Writes the rectangle ($2, $3, $4 x $5) inside window $1, read from the screen, to $6: a
# picture file, or rgb:- for its bytes.
crop_of() {
  local id="$1" x="$2" y="$3" w="$4" h="$5" out="$6"
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  import -window root -crop "${w}x${h}+$((X + x))+$((Y + y))" +repage -depth 8 "$out" 2>/dev/null
}

# How many pixels of the rectangle ($2, $3, $4 x $5) inside window $1 pass the awk test $6
# of their r, g and b (0..255), read from the screen.
count_pixels() {
  crop_of "$1" "$2" "$3" "$4" "$5" rgb:- |
    od -An -v -tu1 -w3 | awk "{ r = \$1; g = \$2; b = \$3 } $6 { n++ } END { print n + 0 }"
}

# Waits up to $8 seconds for at least $7 pixels of that rectangle of window $1 to pass
# the test $6 (count_pixels); wait_few_pixels for fewer than $7 (something gone).
wait_pixels() { pixels_until more "$@"; }
wait_few_pixels() { pixels_until fewer "$@"; }
pixels_until() {
  local way="$1" id="$2" x="$3" y="$4" w="$5" h="$6" test="$7" mark="$8" end=$((SECONDS + $9)) n
  while (( SECONDS < end )); do
    n="$(count_pixels "$id" "$x" "$y" "$w" "$h" "$test")"
    if [[ "$way" == more ]]; then (( n >= mark )) && return 0; else (( n < mark )) && return 0; fi
    sleep 0.5
  done
  return 1
}
