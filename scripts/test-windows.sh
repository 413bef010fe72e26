#!/usr/bin/env bash
# The Windows programs under Wine: builds them (scripts/build-windows.sh), runs the unit tests as a
# Windows executable, checks that touchtuner-cli.exe gives the Linux program's results (export bytes,
# and read, apply, stream and Ctrl-C against touchtuner-sim on a pseudo-terminal mapped to COM5),
# and starts the window and the demo under Xvfb, the demo streaming from its simulated USB board and
# looking as on Linux: a white chart without scroll bars, channel indicators in dark text.
#   scripts/test-windows.sh [LINUX_BUILD]   LINUX_BUILD holds the Linux touchtuner-cli and
#                                           touchtuner-sim (default: build, from scripts/test.sh)
# Screenshots and outputs stay in build-windows/wine-test. Prints the time each part took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# shellcheck source=scripts/demo-geometry.sh
source scripts/demo-geometry.sh
linux_build=$(realpath "${1:-build}")
build=$root/build-windows
out=$build/wine-test
start=$(date +%s)

bash scripts/ensure-packages.sh wine wine64 xvfb xdotool imagemagick x11-utils fonts-noto-cjk

bash scripts/build-windows.sh
built=$(date +%s)

rm -rf "$out"
mkdir -p "$out"
cli_linux=$linux_build/src/cli/touchtuner-cli
sim_linux=$linux_build/sim/touchtuner-sim
cli_win=$build/src/cli/touchtuner-cli.exe

# A prefix of our own, made once (it takes a while); no prompts for the .NET and HTML add-ons.
export WINEPREFIX=${TOUCHTUNER_WINE_PREFIX:-/var/cache/touchtuner-windows/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot --init >"$out/wineboot.log" 2>&1
  wineserver -w
fi

sim_pid=
xvfb_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1 || true
  return 0
}
trap cleanup EXIT

# Wine reads its port mapping when its server starts; a persistent server keeps each program's start
# short.
# The first program also starts Wine's services, which would inherit (and hold open) the output of
# whatever started them: a program of its own starts them, with no output to hold.
restart_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}
restart_wineserver

# Chinese captions: the Windows UI fonts fall back to Noto Sans CJK.
for font in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "Microsoft Sans Serif"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$font" \
    /t REG_MULTI_SZ /d "NotoSansCJK-Regular.ttc,Noto Sans CJK SC" /f >/dev/null 2>&1
done

failures=0
pass() { echo "ok: $1"; }
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

# --- Unit tests as a Windows program -----------------------------------------------------------------
restart_wineserver
if ctest --test-dir "$build" --output-on-failure -j"$(($(nproc) * 4))" -L unit >"$out/unit.log" 2>&1; then
  pass "unit tests under Wine"
else
  cat "$out/unit.log"
  fail "unit tests under Wine"
fi

# --- export: the same bytes, Chinese file names both ways -------------------------------------------
mkdir -p "$out/linux" "$out/windows"
printf '0,50\n1,60\n2,70\n' >"$out/linux/键表.csv"
cp "$out/linux/键表.csv" "$out/windows/键表.csv"
for side in linux windows; do
  cli=$cli_linux
  [ "$side" = windows ] && cli="wine $cli_win"
  (cd "$out/$side" &&
    $cli export --map 0,1,2,3 --threshold 50,60,70,80 -o 参数.h &&
    $cli export --table 键表.csv -o 表参数.h) >"$out/$side/export.log" 2>&1 || true
done
if cmp -s "$out/linux/参数.h" "$out/windows/参数.h" && cmp -s "$out/linux/表参数.h" "$out/windows/表参数.h"; then
  pass "export writes the Linux bytes to Chinese file names"
else
  cat "$out/windows/export.log"
  fail "export writes the Linux bytes to Chinese file names"
fi

# --- The USB bridge: none under Wine, whose HID services hidapi may fail to start; both are "no bridge"
usb_code=0
wine "$cli_win" read --usb >/dev/null 2>"$out/windows/usb.err" || usb_code=$?
if [ "$usb_code" = 3 ] && grep -q "no HID bridge" "$out/windows/usb.err"; then
  pass "read --usb under Wine reports no bridge"
else
  cat "$out/windows/usb.err"
  fail "read --usb under Wine reports no bridge (exit $usb_code)"
fi

# --- read, apply, stream against touchtuner-sim ----------------------------------------------------
# start_sim: a fresh simulated board; its pseudo-terminal's name in pts.
start_sim() {
  rm -f "$out/sim.out"
  "$sim_linux" --seed 7 --no-spikes >"$out/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    [ -s "$out/sim.out" ] && break
    sleep 0.1
  done
  pts=$(head -1 "$out/sim.out")
}
stop_sim() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
}
# board_session SIDE PORT CLI...: the same commands on one fresh simulated board.
board_session() {
  local side=$1 port=$2
  shift 2
  local dir=$out/$side
  "$@" read --serial "$port" >"$dir/read.txt" 2>"$dir/read.err" || true
  "$@" apply --serial "$port" --map 3,2,1,0 --threshold 40,50,60,70 --verify --json \
    >"$dir/apply.txt" 2>"$dir/apply.err" || true
  (cd "$dir" && "$@" stream --serial "$port" --channel 2 --samples 60 --csv 信号.csv) 2>"$dir/stream.err" || true
}

start_sim
board_session linux "$pts" "$cli_linux"
stop_sim

start_sim
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$pts" /f >/dev/null 2>&1
restart_wineserver
if wine "$cli_win" ports | grep -qx "serial COM5"; then
  pass "ports lists the mapped COM5 from the SERIALCOMM key"
else
  fail "ports lists the mapped COM5 from the SERIALCOMM key"
fi
board_session windows COM5 wine "$cli_win"
stop_sim

for result in read apply; do
  if [ -s "$out/linux/$result.txt" ] && cmp -s "$out/linux/$result.txt" "$out/windows/$result.txt"; then
    pass "$result over COM5 prints what it prints on Linux"
  else
    cat "$out/windows/$result.err"
    fail "$result over COM5 prints what it prints on Linux"
  fi
done
# The board streams on its own clock, so the samples differ run to run; what must agree is the
# header, the count, the channel, and the level the samples lie at (their mean, within 5).
stream_shape() {
  awk -F, 'NR == 1 { print; next } { n++; ch[$2]++ } END { printf "%d samples, channels", n
    for (c in ch) printf " %s", c; print "" }' "$1"
}
stream_mean() { awk -F, 'NR > 1 { n++; s += $3 } END { if (n) print s / n }' "$1"; }
linux_csv=$out/linux/信号.csv
windows_csv=$out/windows/信号.csv
if [ -s "$linux_csv" ] && [ -s "$windows_csv" ] &&
  [ "$(stream_shape "$linux_csv")" = "$(stream_shape "$windows_csv")" ] &&
  awk -v a="$(stream_mean "$linux_csv")" -v b="$(stream_mean "$windows_csv")" \
    'BEGIN { d = a - b; exit !(d < 5 && d > -5) }'; then
  pass "stream over COM5 gives a CSV like Linux's ($(stream_shape "$windows_csv" | tail -1))"
else
  cat "$out/windows/stream.err"
  fail "stream over COM5 gives a CSV like Linux's"
fi

# Ctrl-C (Wine turns SIGINT into the console's Ctrl-C event) ends an open-ended stream cleanly.
(cd "$out/windows" && exec wine "$cli_win" stream --sim --channel 1 --csv 中断.csv) 2>"$out/windows/ctrl-c.err" &
stream_pid=$!
sleep 3
kill -INT "$stream_pid"
if wait "$stream_pid" && [ "$(wc -l <"$out/windows/中断.csv")" -gt 10 ] &&
  ! compgen -G "$out/windows/中断.csv.tmp-*" >/dev/null; then
  pass "Ctrl-C ends a stream with its CSV in place"
else
  cat "$out/windows/ctrl-c.err"
  fail "Ctrl-C ends a stream with its CSV in place"
fi
cli_done=$(date +%s)

# --- The window and the demo under Xvfb -------------------------------------------------------------
# Each program runs in a Wine virtual desktop of a fixed size, which places its window the same way
# every time (centred) and draws its frame without a window manager.
display=:$((300 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1
in_desktop() { wine explorer /desktop=touchtuner,1600x1000 "$@"; }
shot() { import -window root "$1" 2>/dev/null; }
# The share of the picture in the desktop's own colour (its top-left pixel): 1 with no window.
desktop_share() {
  local colour
  colour=$(convert "$1" -format '%[pixel:p{2,2}]' info:)
  convert "$1" -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:mean]' info:
}

# common_colour FILE GEOMETRY: the most common colour in that part of the picture, as #RRGGBB.
common_colour() {
  convert "$1" -crop "$2" +repage -format %c histogram:info:- | sort -rn | head -1 |
    grep -o '#[0-9A-F]\{6\}' | head -1
}
# white_share FILE GEOMETRY: the share of pure white pixels in that part of the picture, 0 to 1.
white_share() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -fill white -opaque white -format '%[fx:mean]' info:
}
# The strips along a window's edges that a scroll bar would cover.
edge=3

# window_shown FILE: waits up to 90 s for a window to cover most of the desktop; FILE shows it.
window_shown() {
  for _ in $(seq 45); do
    sleep 2
    shot "$1"
    if awk -v s="$(desktop_share "$1")" 'BEGIN { exit !(s < 0.5) }'; then
      sleep 3 # let the first paint finish
      shot "$1"
      return 0
    fi
  done
  return 1
}

in_desktop "$build/src/ui/touchtuner.exe" >"$out/window.log" 2>&1 &
app_pid=$!
if window_shown "$out/window.png"; then
  pass "touchtuner.exe shows its window ($out/window.png)"
else
  fail "touchtuner.exe shows its window"
fi
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
restart_wineserver

# The demo says where its controls are (scripts/demo-geometry.sh); the virtual desktop fills the
# screen from its top-left corner, so its coordinates are the screen's.
TOUCHTUNER_GEOMETRY_REPORT=$(winepath -w "$out/demo-geometry.txt") \
  in_desktop "$build/demo/touchtuner-demo.exe" >"$out/demo.log" 2>&1 &
app_pid=$!
window_shown "$out/demo-0.png" || true
changed=0
if GeometryWait "$out/demo-geometry.txt" && start_button=$(GeometryCentre main.start) &&
  chart_rect=$(GeometryRect main.chart); then
  # The start button of the session (the USB link is the default).
  read -r x y <<<"$start_button"
  xdotool mousemove "$x" "$y" click 1
  sleep 4
  shot "$out/demo-1.png"
  sleep 2
  shot "$out/demo-2.png"
  # A streaming chart moves between the two pictures (the chart only).
  read -r x y w h <<<"$chart_rect"
  for n in 1 2; do
    convert "$out/demo-$n.png" -crop "${w}x$h+$x+$y" +repage "$out/chart-$n.png"
  done
  changed=$(compare -metric AE "$out/chart-1.png" "$out/chart-2.png" null: 2>&1 || true)
fi
if [ "${changed%%[!0-9]*}" -gt 200 ] 2>/dev/null; then
  pass "touchtuner-demo.exe streams from its simulated USB board ($out/demo-2.png)"
else
  fail "touchtuner-demo.exe streams from its simulated USB board"
fi
# The chart looks as on Linux: a white plot (the most common colour of the chart's middle, between the
# lines), and no scroll bars along its right and bottom edges, where the plot's white runs to the end.
# The first picture is the one the report describes: a session shrinks the chart for its readout.
if [ -n "${chart_rect:-}" ]; then
  read -r x y w h <<<"$chart_rect"
  middle=$(common_colour "$out/demo-0.png" "$((w / 2))x$((h / 2))+$((x + w / 4))+$((y + h / 4))")
  if [ "$middle" = "#FFFFFF" ]; then
    pass "the chart's plot is white"
  else
    fail "the chart's plot is white (its colour is $middle)"
  fi
  right=$(white_share "$out/demo-0.png" "${edge}x$h+$((x + w - edge))+$y")
  bottom=$(white_share "$out/demo-0.png" "${w}x$edge+$x+$((y + h - edge))")
  if [ "$right" = 1 ] && [ "$bottom" = 1 ]; then
    pass "no scroll bars around the chart"
  else
    fail "no scroll bars around the chart (white share of its right edge $right, of its bottom edge $bottom)"
  fi
else
  fail "the chart's colours (the demo reported no chart)"
fi
# The indicators of the board's channels read in dark text on their colours while streaming, not in
# the grey of a disabled button (the darkest pixel of the first two, 0 black to 1 white).
for channel in 1 2; do
  darkest=1
  if indicator=$(GeometryRect "main.channel.$channel"); then
    read -r x y w h <<<"$indicator"
    darkest=$(convert "$out/demo-2.png" -crop "${w}x$h+$x+$y" +repage -colorspace gray -format '%[fx:minima]' info:)
  fi
  if awk -v d="$darkest" 'BEGIN { exit !(d < 0.3) }'; then
    pass "channel $channel's indicator reads in dark text"
  else
    fail "channel $channel's indicator reads in dark text (its darkest pixel $darkest)"
  fi
done
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
finished=$(date +%s)

echo "Windows build $((built - start)) s, command-line checks $((cli_done - built)) s," \
  "window checks $((finished - cli_done)) s, all $((finished - start)) s"
if [ "$failures" -gt 0 ]; then
  echo "$failures Windows check(s) failed"
  exit 1
fi
echo "all Windows checks passed"
