#!/bin/sh
# Builds the serial frame recogniser's fuzz target with clang and runs it for a short while.
# Usage: scripts/fuzz-smoke.sh [build-folder]   (default build-fuzz; FUZZ_SECONDS, default 30)
# Exits non-zero when the build fails or the fuzzer finds a crash.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-fuzz}
SECONDS_TO_RUN=${FUZZ_SECONDS:-30}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOUCHTUNER_BUILD_GUI=OFF -DTOUCHTUNER_BUILD_FUZZ=ON
cmake --build "$BUILD" -j2 --target frame_recognizer_fuzz

# Seeds: the frames the board sends, whole and cut, with garbage around them. The first byte is the
# number of chunk sizes that follow it.
CORPUS="$BUILD/fuzz-corpus/frame_recognizer"
mkdir -p "$CORPUS"
printf '\000\000\125\126\006\006\004\000' > "$CORPUS/count"
printf '\000\125\126\012\007\002\000\070\377\005\000' > "$CORPUS/sample"
printf '\000\125\126\012\005\001\000\003\000\106\000' > "$CORPUS/settings"
printf '\002\003\007\125\126\006\006\004\000\125\126\012\007\002\000\070\377\005\000' > "$CORPUS/cut-count-sample"
printf '\001\001\125\125\126\012\011\125\126\012\005\001\000\003\000\106\000\252' > "$CORPUS/byte-by-byte-garbage"

mkdir -p "$BUILD/fuzz-artifacts"
"$BUILD/tests/fuzz/frame_recognizer_fuzz" -max_total_time="$SECONDS_TO_RUN" \
  -artifact_prefix="$BUILD/fuzz-artifacts/" "$CORPUS"
