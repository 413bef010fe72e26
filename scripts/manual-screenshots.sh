#!/usr/bin/env bash
# Takes the user manual's screenshots from the running demo under a private X server and writes them
# to docs/manual/images. Needs Xvfb, xdotool, xwininfo and ImageMagick (import, convert).
#
#   scripts/manual-screenshots.sh [BUILD-DIR]
#
# BUILD-DIR holds demo/touchtuner-demo and, for the "no bridge" picture, src/ui/touchtuner
# (default: build); DEMO and TOOL name other copies of the two programs. Where the controls are comes
# from the demo's geometry report (scripts/demo-geometry.sh); the real program's window is laid out
# as the demo's main window, so the demo's report serves it too.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/demo-geometry.sh
source "$root/scripts/demo-geometry.sh"
build=$(cd "${1:-$root/build}" && pwd)
demo=${DEMO:-$build/demo/touchtuner-demo}
tool=${TOOL:-$build/src/ui/touchtuner}
out=$root/docs/manual/images
mkdir -p "$out"

work=$(mktemp -d)
mkdir "$work/firmware"
display=":$((200 + RANDOM % 500))"
xvfb=""
app=""

# Runs on every exit, also after a failed step: nothing in it may stop it before the X server goes.
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1

# Window ids and origins come from the X tree: there is no window manager to ask.
WindowLine() { xwininfo -root -tree | grep -E "\"$1\"" | grep -E '[0-9]+x[0-9]+\+' | head -1; }

# StartProgram PROGRAM [ARGUMENTS]: its main window's id in win, its top-left corner in ox, oy.
StartProgram() {
    # The run log qv.log is created in the working folder, which is also where the export dialog
    # opens; keep both out of the tree.
    (cd "$work/firmware" && exec "$@") >/dev/null 2>&1 &
    app=$!
    local line=""
    for _ in $(seq 50); do
        line=$(WindowLine '触控调试软件') && [ -n "$line" ] && break
        sleep 0.2
    done
    [ -n "$line" ] || { echo "no window from $1" >&2; exit 1; }
    ox=$(sed -E 's/.* ([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+).*/\3/' <<<"$line")
    oy=$(sed -E 's/.* ([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+).*/\4/' <<<"$line")
    win=$(awk '{print $1}' <<<"$line")
    sleep 1.5
}

# StartDemo [ARGUMENTS]: the demo, and its geometry report read.
demoRuns=0
StartDemo() {
    demoRuns=$((demoRuns + 1))
    TOUCHTUNER_GEOMETRY_REPORT=$work/geometry-$demoRuns.txt StartProgram "$demo" "$@"
    GeometryWait "$work/geometry-$demoRuns.txt"
}

StopProgram() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}

# MoveTo NAME: the pointer to the middle of the main window's control NAME (plus DX, DY).
MoveTo() {
    local x y
    read -r x y < <(GeometryOffset "$1")
    xdotool mousemove $((ox + x + ${2:-0})) $((oy + y + ${3:-0}))
}

# Click NAME [SECONDS]: clicks the main window's control NAME, then waits.
Click() { MoveTo "$1"; xdotool click 1; sleep "${2:-0.4}"; }

# Chooses the menu item NAME (main.menu.help.about) through the keyboard from the first menu.
ChooseMenuItem() {
    local x y
    read -r x y < <(GeometryFirstMenu)
    xdotool mousemove $((ox + x)) $((oy + y)) click 1
    sleep 0.5
    local keys
    read -r -a keys < <(GeometryMenuKeys "$1")
    xdotool key "${keys[@]}"
    sleep "${2:-0.5}"
}

# Replaces the text of the box NAME as the operator would: select all, type.
TypeInto() {
    Click "$1" 0.2
    xdotool key ctrl+a
    xdotool type --delay 40 "$2"
    sleep 0.4
}

# Shoot NAME [GEOMETRY]: the main window, or the part of it given as WxH+X+Y.
Shoot() {
    import -window "$win" "$work/shot.png"
    if [ -n "${2:-}" ]; then
        convert "$work/shot.png" -crop "$2" +repage "$out/$1.png"
    else
        cp "$work/shot.png" "$out/$1.png"
    fi
}

# The About box's title runs over several lines, so dialogs are found by the start of their title.
VisibleWindow() { xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1 || true; }

# Waits for the top-level window titled TITLE and prints its id.
WaitWindowTitled() {
    local id=""
    for _ in $(seq 25); do
        id=$(VisibleWindow "$1") && [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || { echo "no window titled $1" >&2; exit 1; }
    sleep 0.5
    echo "$id"
}

# The same for a Chinese title, which the X tree shows as it is (xdotool's name search does not).
WaitChineseWindow() {
    local id=""
    for _ in $(seq 25); do
        id=$(WindowLine "$1" | awk '{print $1}') && [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || { echo "no window titled $1" >&2; exit 1; }
    sleep 0.5
    echo "$id"
}

# Clicks the key window's control NAME.
ClickKeys() {
    local x y
    read -r x y < <(GeometryOffset "$1")
    ClickIn "$keyWindow" "$x" "$y"
}

# Clicks at (X, Y) in window ID; a negative X or Y counts from the right or bottom edge. Dialogs are
# driven by the mouse: without a window manager the keyboard focus does not follow them reliably.
ClickIn() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local x=$2 y=$3
    [ "$x" -lt 0 ] && x=$((WIDTH + x))
    [ "$y" -lt 0 ] && y=$((HEIGHT + y))
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    sleep 0.3
}

# Clicks (X, Y) in the dialog titled TITLE until it has gone: a click can land while the name
# field's completion popup still holds the pointer.
ClickUntilGone() {
    local dialog
    for _ in $(seq 10); do
        dialog=$(WindowLine "$1" | awk '{print $1}' || true)
        # A title of several lines (the About box's) is found by its start.
        [ -z "$dialog" ] && dialog=$(VisibleWindow "$1")
        [ -z "$dialog" ] && return
        ClickIn "$dialog" "$2" "$3"
        sleep 0.5
    done
    echo "window titled $1 still open" >&2
    exit 1
}

# Saves the header under PATH through the export dialog: the name field, then the Save button.
ExportTo() {
    Click main.export 0.5
    local dialog
    dialog=$(WaitChineseWindow '导出参数文件')
    ClickIn "$dialog" 400 26
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    ClickUntilGone '导出参数文件' -50 -24
    sleep 1
}

# 1. The window as it opens. The demo's window of simulated keys waits off the screen until its
# own pictures.
StartDemo
keyWindow=$(WaitChineseWindow '模拟目标板')

# Parts of the window for the pictures, as WxH+X+Y within it: the status bar's text end, the channel
# table down to the given row, the line under the chart where the readout stands.
statusBar=$(GeometryCrop main.status | sed -E 's/^[0-9]+x/760x/')
RowsDownTo() {
    local x y w h by bh
    read -r x y w h < <(GeometryRect main.channels)
    read -r _ by _ bh < <(GeometryRect "main.threshold.$1")
    echo "${w}x$((by + bh + 8 - y))+$(GeometryCrop main.channels | cut -d+ -f2-)"
}
rows=$(RowsDownTo 10)
firstRows=$(RowsDownTo 4)
read -r chartX chartY _ chartH < <(GeometryRect main.chart)
read -r mainX mainY _ < <(GeometryRect main)
readout="460x24+$((chartX - mainX))+$((chartY + chartH - mainY))"
# The screen's top-right corner, where the key window stands for the tuning guide: above the chart,
# clear of the controls the guide needs.
read -r screenW _ < <(xdotool getdisplaygeometry)
read -r _ _ keysW _ < <(GeometryRect keys)
keysAsideX=$((screenW - keysW))
import -window "$keyWindow" "$out/demo-keys.png"
xdotool windowmove "$keyWindow" 0 2000
Shoot startup

# True when one of the given rows shows the touched colour (on its channel button, left of the
# caption); leaves the picture in pixel.png.
Touched() {
    import -window "$win" "$work/pixel.png"
    local x y w h
    for row in "$@"; do
        read -r x y w h < <(GeometryRect "main.channel.$row")
        case $(convert "$work/pixel.png" -format "%[pixel:p{$((x + 8 - mainX)),$((y + h / 2 - mainY))}]" info:) in
        *"9,145,255"*) return 0 ;;
        esac
    done
    return 1
}

# 2. A session over the USB bridge: the green bar first, then the chart once the charted channel
# (1) has been touched, so that its curve shows a touch above the threshold line.
Click main.start 0.3
Shoot status-connected "$statusBar"
for _ in $(seq 150); do
    Touched 1 && break
done
sleep 0.3
Shoot hid-session

# 3. A touched channel: its indicator turns blue while the board reports the touch.
for _ in $(seq 100); do
    Touched 1 2 3 4 && break
done
cp "$work/pixel.png" "$work/shot.png"
convert "$work/shot.png" -crop "$firstRows" +repage "$out/touched.png"

# 3b. Paused: the history under the mouse, zoomed in twice around it, with the readout below.
Click main.pause 0.5
MoveTo main.chart
xdotool click 4 click 4
sleep 0.3
MoveTo main.chart 5 0
sleep 0.3
Shoot history-paused
Click main.pause 0.5

# 4. A threshold out of range is painted red and the line follows it; Enter clamps it.
TypeInto main.threshold.2 300
sleep 0.5
Shoot threshold-red
xdotool key Return
sleep 0.5
Shoot threshold-clamped "$rows"

# 5. Stop, then the write-back: first refused for a bad threshold, then accepted.
Click main.start 0.6
Shoot status-stopped "$statusBar"
TypeInto main.threshold.2 70
TypeInto main.threshold.3 20
Click main.apply 1
Shoot status-threshold-error "$statusBar"
TypeInto main.threshold.3 80
Click main.apply 1
Shoot status-applied "$statusBar"

# 6. The header export: the dialog, a name without ".h", then a folder that takes no files.
Click main.export 0.5
dialog=$(WaitChineseWindow '导出参数文件')
import -window "$dialog" "$out/export-dialog.png"
ClickUntilGone '导出参数文件' -140 -24
ExportTo "$work/firmware/para"
cp "$work/firmware/para.h" "$root/docs/manual/para-example.h"
ExportTo /proc/para
Shoot status-export-failed "$statusBar"

# 7. About.
ChooseMenuItem main.menu.help.about
dialog=$(WaitWindowTitled 'About Version-2.0.2')
import -window "$dialog" "$out/about.png"
ClickUntilGone 'About Version-2.0.2' 180 -20

# 8. Tuning by measurement over the USB bridge: the readout under the chart, the guide answered
# with the demo's simulated keys (the boards' own touches off first), its result table.
xdotool windowmove "$keyWindow" "$keysAsideX" 0
# The main window is as wide as the key window's place allows: the key window goes over it.
xdotool windowraise "$keyWindow"
sleep 1
ClickKeys keys.touches
Click main.start 2
Shoot readout "$readout"
ChooseMenuItem main.menu.tools.guide 1
dialog=$(WaitChineseWindow '调参向导')
# Under the key window, so that neither hides the other in the guide's pictures.
read -r _ _ keysH _ < <(GeometryRect keys)
xdotool windowmove "$dialog" "$((screenW - $(xdotool getwindowgeometry --shell "$dialog" | sed -n 's/^WIDTH=//p')))" "$((keysH + 8))"
xdotool windowraise "$dialog"
sleep 0.5
import -window "$dialog" "$out/tuning-guide-idle.png"
# Each key: held once the idle recording (2 s) is over, let go after the press recording (1.5 s).
for key in 0 1 2 3; do
    [ "$key" -eq 0 ] && sleep 1.5 || sleep 2.8
    ClickKeys "keys.key.$((key + 1))"
    [ "$key" -eq 0 ] && { sleep 0.8; import -window "$dialog" "$out/tuning-guide-press.png"; sleep 1.4; } || sleep 2.2
    ClickKeys "keys.key.$((key + 1))"
done
sleep 2
import -window "$dialog" "$out/tuning-results.png"
ClickIn "$dialog" -50 -24
Click main.start 0.6

# 8b. All keys at once: a scan of every channel while key 3 is held and let go, the bars under the
# key tiles, the chart's marks where the stream changed channel, a marker set by hand.
Click main.start 2
Click main.scan 0.5
for _ in 1 2; do
    ClickKeys keys.key.3
    sleep 1.2
    ClickKeys keys.key.3
    sleep 1
done
# The key window stands over the chart: out of the picture while it is taken.
xdotool windowmove "$keyWindow" 0 2000
sleep 0.5
Shoot scan
xdotool windowmove "$keyWindow" "$keysAsideX" 0
xdotool windowraise "$keyWindow"
sleep 0.5
Click main.scan 0.5
Click main.start 0.6
ClickKeys keys.touches
xdotool windowmove "$keyWindow" 0 2000

# 9. A serial session on the simulated board's pseudo-terminal (first entry of the port list).
Click main.uart
Click main.start 4
Shoot uart-session
Click main.start 0.6

# 10. A baud rate that is not a number: the port is not opened.
TypeInto main.baud abc
Click main.start 0.6
Shoot status-open-failed "$statusBar"
StopProgram

# 10b. A recording given on the command line opens as a paused history; then it plays.
awk 'BEGIN { srand(3); print "time_ms,channel,sample,touch_mask";
    for (i = 0; i < 4000; i++) { t = int(i / 500) % 2; x = 20 + int(rand() * 9) + (t ? 90 : 0);
        m = (t ? 1 : 0) + ((t && i % 500 < 60) ? 4 : 0); printf "%d,1,%d,%d\n", i * 5, x, m } }' \
    >"$work/recording.csv"
StartDemo "$work/recording.csv"
xdotool windowmove "$(WaitChineseWindow '模拟目标板')" 0 2000
Shoot recording-opened
Click main.play 3
Shoot recording-replay
StopProgram

# 11. The real program on a machine without the bridge: the first command fails.
if [ -x "$tool" ]; then
    StartProgram "$tool"
    Click main.start 1.5
    Shoot status-enter-failed "$statusBar"
    StopProgram
fi
echo "pictures in $out"
