#!/usr/bin/env bash
# Measures the hot paths: micro-benchmarks, sample frames through a pseudo-terminal at line rate,
# and the demo under Xvfb in a streaming session on each link. Prints one table.
#   scripts/bench.sh           full run (10-minute soak per link)
#   scripts/bench.sh --quick   one-minute soak per link, shorter line-rate runs
# Needs the packages of scripts/install-deps.sh. BUILD_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

soak_seconds=600
warmup_seconds=30
line_seconds=10
bench_min_time=1
if [ "${1:-}" = "--quick" ]; then
  soak_seconds=60
  warmup_seconds=10
  line_seconds=3
  bench_min_time=0.2
elif [ -n "${1:-}" ]; then
  echo "usage: $0 [--quick]" >&2
  exit 2
fi

build="${BUILD_DIR:-$root/build-bench}"
out=$(mktemp -d /tmp/touchtuner-bench.XXXXXX)
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOUCHTUNER_BUILD_BENCH=ON >"$out/configure.log"
cmake --build "$build" -j"$jobs" --target touchtuner-bench touchtuner-line-rate touchtuner-demo \
  >"$out/build.log"

rows=()
row() { rows+=("$(printf '%-44s %14s %12s %s' "$1" "$2" "$3" "$4")"); }
# verdict VALUE OP LIMIT: "ok" or "MISSED"
verdict() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN { ok = (op == "<") ? (v < l) : (v == l); print ok ? "ok" : "MISSED" }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Micro-benchmarks ---------------------------------------------------------------------------
# The recording load alone in a second process, so its peak memory is its own.
"$build/bench/touchtuner-bench" --benchmark_min_time="$bench_min_time" --benchmark_format=csv \
  --benchmark_filter=-BM_LoadRecording1M >"$out/bench.csv" 2>"$out/bench.err"
"$build/bench/touchtuner-bench" --benchmark_format=csv --benchmark_filter=BM_LoadRecording1M \
  >"$out/load.csv" 2>"$out/load.err"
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
# name, cpu time in ms, then the counters file_MiB, peak_growth_MiB, samples
load_field() { awk -F, '$1 ~ /BM_LoadRecording1M/ { print $'"$1"' }' "$out/load.csv"; }
row "load 1 000 000-sample recording (CPU, peak)" "$(printf '%.0f ms' "$(load_field 4)")" "" \
  "$(printf '%.1f MiB file, +%.1f MiB peak' "$(load_field 11)" "$(load_field 12)")"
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

# --- GUI soak -------------------------------------------------------------------------------------
clk=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
# shellcheck source=scripts/demo-geometry.sh
source "$root/scripts/demo-geometry.sh"
ClickAt() { local x y; read -r x y < <(GeometryCentre "$1"); xdotool mousemove "$x" "$y" click 1; }

soak() { # LINK (usb|uart)
  local link=$1 report="$out/soak-$1.txt" dispfile="$out/display-$1"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 3>"$dispfile" >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 50); do [ -s "$dispfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$dispfile")"
  TOUCHTUNER_SOAK_REPORT="$report" TOUCHTUNER_GEOMETRY_REPORT="$out/geometry-$link.txt" \
    "$build/demo/touchtuner-demo" >"$out/demo-$link.log" 2>&1 &
  local app=$!
  GeometryWait "$out/geometry-$link.txt"
  sleep 1
  # The link, the start button, and in the loop below the auto-threshold button: the buttons beside
  # it, pause among them, must not be hit.
  [ "$link" = uart ] && { ClickAt main.uart; sleep 0.5; }
  ClickAt main.start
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
  row "soak $link: resident memory after warm-up" "$((rss0 / 1024)) MiB" "" ""
  row "soak $link: growth over ${soak_seconds}s (peak)" "${growth} KiB ($(( (rss_peak - rss0) )))" \
    "< 1024 KiB" "$(verdict "$growth" "<" 1024)"
  row "soak $link: whole program CPU %" "$cpu" "< 15" "$(verdict "$cpu" "<" 15)"
  row "soak $link: chart tick median / p99 (ms)" "$(get tick_median_ms) / $(get tick_p99_ms)" "< 2" \
    "$(verdict "$(get tick_median_ms)" "<" 2)"
  row "soak $link: chart repaint median / p99 (ms)" "$(get paint_median_ms) / $(get paint_p99_ms)" \
    "< 2" "$(verdict "$(get paint_median_ms)" "<" 2)"
  row "soak $link: ticks / repaints" "$(get tick_count) / $(get paint_count)" "" ""
  row "soak $link: wire to screen median / p99 (ms)" "$(get latency_median_ms) / $(get latency_p99_ms)" \
    "p99 < 100" "$(verdict "$(get latency_p99_ms)" "<" 100)"
  # The start click is counted as well.
  row "soak $link: click to handler median / max (ms)" "$(get click_median_ms) / $(get click_max_ms)" \
    "< 50" "$(verdict "$(get click_max_ms)" "<" 50)"
  row "soak $link: clicks handled / sent" "$(( $(get click_count) - 1 )) / $clicks" "" \
    "$(verdict "$(( $(get click_count) - 1 ))" "=" "$clicks")"
}
soak usb
soak uart

echo
echo "touchtuner benchmarks: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %14s %12s %s\n' "measure" "figure" "target" "verdict"
printf '%s\n' "${rows[@]}"
echo "raw output: $out"
