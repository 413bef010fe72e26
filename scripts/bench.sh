#!/usr/bin/env bash
# Measures the hot paths: micro-benchmarks, sample frames through a pseudo-terminal at line rate,
# the demo under Xvfb in a streaming session on each link, and the demo's CPU beside two bare windows
# that repaint the same chart. Prints one table.
#   scripts/bench.sh           full run (10-minute soak per link, 2 minutes side by side)
#   scripts/bench.sh --quick   one-minute soak per link and side by side, shorter line-rate runs
#   scripts/bench.sh [--quick] --chart-cpu   the side-by-side measure alone
# Needs the packages of scripts/install-deps.sh. BUILD_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

soak_seconds=600
side_seconds=120
warmup_seconds=30
line_seconds=10
bench_min_time=1
chart_cpu_only=false
for argument in "$@"; do
  case "$argument" in
    --quick)
      soak_seconds=60
      side_seconds=60
      warmup_seconds=10
      line_seconds=3
      bench_min_time=0.2
      ;;
    --chart-cpu) chart_cpu_only=true ;;
    *)
      echo "usage: $0 [--quick] [--chart-cpu]" >&2
      exit 2
      ;;
  esac
done

build="${BUILD_DIR:-$root/build-bench}"
out=$(mktemp -d /tmp/touchtuner-bench.XXXXXX)
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOUCHTUNER_BUILD_BENCH=ON >"$out/configure.log"
cmake --build "$build" -j"$jobs" --target touchtuner-bench touchtuner-line-rate touchtuner-demo \
  touchtuner-window-probe touchtuner-bare-mathplot touchtuner-bare-dc >"$out/build.log"

rows=()
row() { rows+=("$(printf '%-44s %14s %12s %s' "$1" "$2" "$3" "$4")"); }
# verdict VALUE OP LIMIT: "ok" or "MISSED"
verdict() {
  awk -v v="$1" -v l="$3" -v op="$2" \
    'BEGIN { ok = (op == "<") ? (v < l) : (op == "<=") ? (v <= l) : (v == l); print ok ? "ok" : "MISSED" }'
}
print_table() {
  echo
  echo "touchtuner benchmarks: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
  echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '%-44s %14s %12s %s\n' "measure" "figure" "target" "verdict"
  printf '%s\n' "${rows[@]}"
  echo "raw output: $out"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Window helpers -------------------------------------------------------------------------------
clk=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
gui_thread_ticks() { awk '{ print $14 + $15 }' "/proc/$1/task/$1/stat"; } # the main thread alone
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
# shellcheck source=scripts/demo-geometry.sh
source "$root/scripts/demo-geometry.sh"
ClickAt() { local x y; read -r x y < <(GeometryCentre "$1"); xdotool mousemove "$x" "$y" click 1; }

start_xvfb() { # TAG: an X server of its own; sets xvfb (its pid) and display
  local dispfile="$out/display-$1"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 3>"$dispfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$dispfile" ] && break; sleep 0.1; done
  display=":$(cat "$dispfile")"
}

start_streaming_demo() { # TAG LINK [VAR=VALUE...]: the demo on $DISPLAY, streaming on LINK; sets app
  local tag=$1 link=$2
  shift 2
  env "$@" TOUCHTUNER_GEOMETRY_REPORT="$out/geometry-$tag.txt" \
    "$build/demo/touchtuner-demo" >"$out/demo-$tag.log" 2>&1 &
  app=$!
  GeometryWait "$out/geometry-$tag.txt"
  sleep 1
  # The link, then the start button.
  [ "$link" = uart ] && { ClickAt main.uart; sleep 0.5; }
  ClickAt main.start
}

# --- The demo beside two bare windows -------------------------------------------------------------
# The demo streaming over USB, a bare window of the chart library repainting a 250-point curve and a
# bare window drawing it with plain device-context calls, each under an X server of its own, all
# three at once (so they share the machine's load), the bare ones at the size of the demo's chart
# and on the demo's chart tick and repaint rule. CPU is utime+stime over the same span of each.
chart_cpu_side_by_side() {
  start_xvfb side-demo
  local demo_xvfb=$xvfb
  export DISPLAY=$display
  start_streaming_demo side usb
  local demo=$app width height
  read -r _ _ width height < <(GeometryRect main.chart)

  local -A pid server
  pid[demo]=$demo
  server[demo]=$demo_xvfb
  for bare in mathplot dc; do
    start_xvfb "side-$bare"
    server[$bare]=$xvfb
    DISPLAY=$display "$build/bench/touchtuner-bare-$bare" --size "${width}x${height}" >"$out/bare-$bare.txt" 2>&1 &
    pid[$bare]=$!
  done
  sleep "$warmup_seconds"

  local -A cpu0 cpu1
  local t0 t1 name
  for name in demo mathplot dc; do cpu0[$name]=$(cpu_ticks "${pid[$name]}"); done
  cpu0[demo-gui]=$(gui_thread_ticks "$demo")
  t0=$(now)
  sleep "$side_seconds"
  for name in demo mathplot dc; do cpu1[$name]=$(cpu_ticks "${pid[$name]}"); done
  cpu1[demo-gui]=$(gui_thread_ticks "$demo")
  t1=$(now)
  for name in demo mathplot dc; do
    kill -TERM "${pid[$name]}"
    wait "${pid[$name]}" || true
    kill "${server[$name]}"
    wait "${server[$name]}" 2>/dev/null || true
  done

  seconds_of() { awk -v a="${cpu0[$1]}" -v b="${cpu1[$1]}" -v hz="$clk" 'BEGIN { printf "%.2f", (b - a) / hz }'; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
  local demo_s demo_gui_s mathplot_s dc_s span
  demo_s=$(seconds_of demo)
  demo_gui_s=$(seconds_of demo-gui)
  mathplot_s=$(seconds_of mathplot)
  dc_s=$(seconds_of dc)
  span=$(awk -v s="$t0" -v e="$t1" 'BEGIN { printf "%.0f", e - s }')
  rate() { awk -F= '$1 == "repaints_per_second" { print $2 }' "$out/bare-$1.txt"; }
  row "chart CPU over ${span}s: demo / mathplot / DC" "$demo_s / $mathplot_s / $dc_s s" "" ""
  row "chart CPU: demo / bare mathplot window" "$(ratio "$demo_s" "$mathplot_s")x" "<= 1.0" \
    "$(verdict "$(ratio "$demo_s" "$mathplot_s")" "<=" 1.0)"
  row "chart CPU: demo / plain-DC window" "$(ratio "$demo_s" "$dc_s")x" "<= 1.5" \
    "$(verdict "$(ratio "$demo_s" "$dc_s")" "<=" 1.5)"
  # Without the link's threads (the board's poll every 5 ms, the chart tick's thread), which a bare
  # window has none of: what the window's drawing and events cost beside the plain-DC window.
  row "chart CPU: demo's GUI thread / plain-DC window" "$(ratio "$demo_gui_s" "$dc_s")x" "" ""
  row "bare windows: repaints/s mathplot / DC" "$(rate mathplot) / $(rate dc)" "" "(${width}x${height})"
}
chart_cpu_side_by_side
if [ "$chart_cpu_only" = true ]; then
  print_table
  exit 0
fi

# --- Micro-benchmarks ---------------------------------------------------------------------------
# Each long-recording measure alone in a process of its own, so its peak memory is its own.
long_recordings=(BM_LoadRecording/1000000 BM_LoadRecording/5760000 BM_RecordEightHours)
"$build/bench/touchtuner-bench" --benchmark_min_time="$bench_min_time" --benchmark_format=csv \
  --benchmark_filter='-BM_LoadRecording|BM_RecordEightHours' >"$out/bench.csv" 2>"$out/bench.err"
for measure in "${long_recordings[@]}"; do
  "$build/bench/touchtuner-bench" --benchmark_format=csv --benchmark_filter="^$measure/" \
    >>"$out/long.csv" 2>>"$out/long.err"
done
# name, cpu time in ns, bytes per second
bench_field() { awk -F, -v n="\"$1\"" '$1 == n { print $'"$2"' }' "$out/bench.csv"; }
mbps() { awk -v b="$(bench_field "$1" 6)" 'BEGIN { printf "%.0f MB/s", b / 1e6 }'; }
ns() { awk -v t="$(bench_field "$1" 4)" -v u="$(bench_field "$1" 5)" \
  'BEGIN { f = (u == "us") ? 1000 : (u == "ms") ? 1e6 : 1; printf "%.0f ns", t * f }'; }
row "recogniser, board stream (100-byte chunks)" "$(mbps BM_RecognizeBoardStream)" "" ""
row "recogniser, random bytes" "$(mbps BM_RecognizeRandomBytes)" "" ""
row "recogniser, header-like garbage" "$(mbps BM_RecognizeHeaderGarbage)" "" ""
row "sample-record step, per sample" "$(ns BM_RecordSample)" "" ""
row "window append (250 points), per sample" "$(ns BM_AppendPointFullWindow)" "" ""
row "record + append, per sample" "$(ns BM_RecordAndAppend)" "" ""
row "chart tick copy of 250 points" "$(ns BM_CopyPlot250)" "" ""
row "history append, empty / full 10 min" "$(ns BM_HistoryAppend/0) / $(ns BM_HistoryAppend/600000)" "" ""
row "history 250-point tail, 250 / full 10 min" "$(ns BM_HistoryTail250/250) / $(ns BM_HistoryTail250/600000)" "" ""
row "history 2000 samples by time, full 10 min" "$(ns BM_HistoryTimeSpan2000)" "" ""
row "chart tick data: today / +history 250 / +full 10 min" \
  "$(ns BM_ChartTickData/0) / $(ns BM_ChartTickData/250) / $(ns BM_ChartTickData/600000)" "" ""
# name, iterations, real and cpu time in ms, ..., then the counters file_MiB, peak_growth_MiB
long_field() { awk -F, -v n="$1" 'index($1, n) == 2 { print $'"$2"' }' "$out/long.csv"; }
long_row() { # MEASURE LABEL
  row "$2" "$(printf '%.0f ms' "$(long_field "$1" 4)")" "" \
    "$(printf '%.1f MiB file, +%.1f MiB peak' "$(long_field "$1" 11)" "$(long_field "$1" 12)")"
}
long_row BM_LoadRecording/1000000 "load 1 000 000-sample recording (CPU, peak)"
long_row BM_LoadRecording/5760000 "load 8-hour recording, 200/s (CPU, peak)"
long_row BM_RecordEightHours "record 8 hours beside the history (CPU, peak)"
row "header export, 10 channels" "$(ns BM_BuildParameterHeader/10)" "" ""

# --- Line rate through a pseudo-terminal ----------------------------------------------------------
"$build/bench/touchtuner-line-rate" --seconds "$line_seconds" >"$out/line-rate.txt" || true
while read -r rate linefps sent decoded lost outofseq fps cpu; do
  [ "$rate" = "rate" ] && continue
  label="line rate $rate: frames lost of $sent"
  row "$label" "$lost" "0" "$(verdict "$(( lost + outofseq ))" "=" 0)"
  limit=""
  [ "$rate" = "921600" ] && limit="5"
  row "line rate $rate: reader CPU % of a core" "$cpu" "${limit:+< $limit}" \
    "$([ -n "$limit" ] && verdict "$cpu" "<" "$limit")"
  [ "$rate" = "unpaced" ] && row "line rate unpaced: frames per second" "$fps" "" ""
done <"$out/line-rate.txt"

# --- Opening an eight-hour recording in the window -------------------------------------------------
# The window probe prints its status line once started, a file named on its command line opened by
# then: the time to that line with the file, less the time without it, is the open.
eight_hours="$out/eight-hours.csv"
awk 'BEGIN { print "time_ms,channel,sample,touch_mask"
  for (n = 0; n < 5760000; n++) printf "%d,1,%d,%d\n", n * 5, n % 400 - 200, (n % 97 < 10) }' >"$eight_hours"
probe_start_ms() { # [FILE]
  local log="$out/probe.txt" start pid
  rm -f "$log"
  start_xvfb probe
  start=$(date +%s%N)
  DISPLAY=$display "$build/tests/touchtuner-window-probe" "$@" >"$log" 2>/dev/null &
  pid=$!
  until [ -s "$log" ]; do sleep 0.02; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
}
bare_ms=$(probe_start_ms)
open_ms=$(( $(probe_start_ms "$eight_hours") - bare_ms ))
grep -q "5760000" "$out/probe.txt" || open_ms="not opened: $(cat "$out/probe.txt")"
row "window: open an 8-hour recording (wall)" "$open_ms ms" "< 3000" "$(verdict "$open_ms" "<" 3000)"
rm -f "$eight_hours"

# --- GUI soak -------------------------------------------------------------------------------------
soak() { # LINK (usb|uart) [scan]: with scan, a scan of every channel runs through the soak
  local link=$1 scan=${2:-}
  local name=$link${scan:+ scan on}
  local tag=$link${scan:+-scan}
  local report="$out/soak-$tag.txt"
  start_xvfb "$tag"
  export DISPLAY=$display
  start_streaming_demo "$tag" "$link" TOUCHTUNER_SOAK_REPORT="$report"
  # In the loop below the auto-threshold button is clicked: the buttons beside it, pause among them,
  # must not be hit.
  # The scan steps the charted channel through the board's channels for the whole soak.
  [ -n "$scan" ] && { sleep 1; ClickAt main.scan; }
  sleep "$warmup_seconds"

  local rss0 cpu0 t0 clicks=0 rss_peak
  rss0=$(rss_kib "$app"); rss_peak=$rss0; cpu0=$(cpu_ticks "$app"); t0=$(now)
  local end=$(( $(date +%s) + soak_seconds ))
  while [ "$(date +%s)" -lt "$end" ]; do
    sleep 5
    ClickAt main.auto
    clicks=$(( clicks + 1 ))
    local r; r=$(rss_kib "$app"); [ "$r" -gt "$rss_peak" ] && rss_peak=$r
  done
  local rss1 cpu1 t1
  rss1=$(rss_kib "$app"); cpu1=$(cpu_ticks "$app"); t1=$(now)
  kill -TERM "$app"
  wait "$app" || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true

  local cpu growth
  cpu=$(awk -v a="$cpu0" -v b="$cpu1" -v s="$t0" -v e="$t1" -v hz="$clk" \
    'BEGIN { printf "%.1f", 100 * (b - a) / hz / (e - s) }')
  growth=$(( rss1 - rss0 ))
  get() { awk -F= -v k="$1" '$1 == k { print $2 }' "$report"; }
  row "soak $name: resident memory after warm-up" "$((rss0 / 1024)) MiB" "" ""
  row "soak $name: growth over ${soak_seconds}s (peak)" "${growth} KiB ($(( (rss_peak - rss0) )))" \
    "< 1024 KiB" "$(verdict "$growth" "<" 1024)"
  row "soak $name: whole program CPU %" "$cpu" "< 15" "$(verdict "$cpu" "<" 15)"
  row "soak $name: chart tick median / p99 (ms)" "$(get tick_median_ms) / $(get tick_p99_ms)" "< 2" \
    "$(verdict "$(get tick_median_ms)" "<" 2)"
  row "soak $name: chart repaint median / p99 (ms)" "$(get paint_median_ms) / $(get paint_p99_ms)" \
    "< 2" "$(verdict "$(get paint_median_ms)" "<" 2)"
  row "soak $name: ticks / repaints" "$(get tick_count) / $(get paint_count)" "" ""
  row "soak $name: wire to screen median / p99 (ms)" "$(get latency_median_ms) / $(get latency_p99_ms)" \
    "p99 < 100" "$(verdict "$(get latency_p99_ms)" "<" 100)"
  # The start click, and the scan's, are counted as well.
  local setup_clicks=1
  [ -n "$scan" ] && setup_clicks=2
  local handled=$(( $(get click_count) - setup_clicks ))
  row "soak $name: click to handler median / max (ms)" "$(get click_median_ms) / $(get click_max_ms)" \
    "< 50" "$(verdict "$(get click_max_ms)" "<" 50)"
  row "soak $name: clicks handled / sent" "$handled / $clicks" "" "$(verdict "$handled" "=" "$clicks")"
}
soak usb
soak usb scan
soak uart
print_table
