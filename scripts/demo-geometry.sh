# shellcheck shell=bash
# Where the demo's controls are, for the scripts that drive it with the mouse; sourced, not run.
# The demo writes the report when TOUCHTUNER_GEOMETRY_REPORT names a file (demo/GeometryReport.h
# describes it): one "NAME X Y WIDTH HEIGHT" line per control, in screen pixels as they were when
# both windows had come up, and "NAME POSITION" for menus and menu items. A name starts with its
# window's: main.start lies in the window main, keys.key.1 in keys.
#
#   GeometryWait FILE       waits up to 30 s for the report, then reads it from FILE
#   GeometryRect NAME       "X Y WIDTH HEIGHT" on the screen
#   GeometryCentre NAME     "X Y" of its middle on the screen
#   GeometryOffset NAME     "X Y" of its middle from its window's top-left corner
#   GeometryCrop NAME       "WIDTHxHEIGHT+X+Y" within its window, for a picture of that window
#   GeometryPlace NAME      a menu's place on the menu bar, or an item's in its menu, from 1
#   GeometryFirstMenu       "X Y" of the first menu's title, at the bar's left end, from the main
#                           window's top-left corner
#   GeometryMenuKeys NAME   xdotool keys that take the open first menu to the item NAME and choose it
# Each fails, saying so, when the report lacks the name: the layout changed under the script.

geometry_file=""

GeometryWait() {
  for _ in $(seq 150); do
    [ -s "$1" ] && { geometry_file=$1; return 0; }
    sleep 0.2
  done
  echo "no geometry report in $1" >&2
  return 1
}

GeometryField() { # NAME COUNT: the COUNT fields after NAME on its line (a Windows demo ends lines in CR LF)
  local fields
  fields=$(awk -v name="$1" -v count="$2" \
    '{ sub(/\r$/, "") } $1 == name && NF == count + 1 { sub(/^[^ ]+ /, ""); print; exit }' "$geometry_file")
  [ -n "$fields" ] || { echo "the geometry report $geometry_file has no $1" >&2; return 1; }
  echo "$fields"
}

GeometryRect() { GeometryField "$1" 4; }

GeometryCentre() {
  local x y w h
  read -r x y w h < <(GeometryRect "$1") || return 1
  echo "$((x + w / 2)) $((y + h / 2))"
}

GeometryOffset() {
  local x y w h wx wy
  read -r x y w h < <(GeometryRect "$1") || return 1
  read -r wx wy _ < <(GeometryRect "${1%%.*}") || return 1
  echo "$((x + w / 2 - wx)) $((y + h / 2 - wy))"
}

GeometryCrop() {
  local x y w h wx wy
  read -r x y w h < <(GeometryRect "$1") || return 1
  read -r wx wy _ < <(GeometryRect "${1%%.*}") || return 1
  echo "${w}x${h}+$((x - wx))+$((y - wy))"
}

GeometryPlace() { GeometryField "$1" 1; }

# Menus are reached by the keyboard: where a menu's title lies on the bar is not reported. A click
# at the left end of the bar opens the first menu; Right moves to the next menu, Down to the next item.
GeometryFirstMenu() {
  local x y w h wx wy
  read -r x y w h < <(GeometryRect main.menubar) || return 1
  read -r wx wy _ < <(GeometryRect main) || return 1
  echo "$((x + h / 2 - wx)) $((y + h / 2 - wy))"
}

GeometryMenuKeys() {
  local menu item keys=()
  menu=$(GeometryPlace "${1%.*}") || return 1
  item=$(GeometryPlace "$1") || return 1
  for ((i = 1; i < menu; i++)); do keys+=(Right); done
  for ((i = 0; i < item; i++)); do keys+=(Down); done
  echo "${keys[*]} Return"
}
