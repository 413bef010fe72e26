#!/usr/bin/env bash
# Installs what the tool needs, then builds and runs every test: a normal build, an AddressSanitizer
# and UndefinedBehaviorSanitizer build, a ThreadSanitizer build of the threaded suites, and a short
# fuzz run of the frame recogniser. The suites run as shards side by side, each GUI shard under an
# Xvfb of its own. The Debian package is built, checked, installed, run and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SKIP_INSTALL:-0}" != 1 ]; then bash scripts/install-deps.sh; fi
jobs=$(nproc)
# The suites mostly wait on boards that stream in real time: many shards share a core.
test_jobs=$((jobs * 12))
# Compiler-cache entries hold paths relative to the checkout, so a fresh clone elsewhere (CI) finds
# the objects an earlier build compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

# The Windows libraries are built in the background from the start, at a lower priority: mostly in
# the time the suites spend waiting on their boards. The Windows stage at the end waits for them
# (their script holds a lock) and builds whatever this head start did not.
mkdir -p build-windows
echo "=== Windows libraries in the background (build-windows/libraries.log)"
JOBS=$jobs nice -n 10 bash scripts/windows-deps.sh >build-windows/libraries.log 2>&1 &

run_suite() { # build-dir cmake-args... ; then ctest args after --
  local dir=$1; shift
  local cmake_args=() ctest_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do cmake_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  ctest_args=("$@")
  echo "=== $dir"
  cmake -S . -B "$dir" "${cmake_args[@]}"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$test_jobs" "${ctest_args[@]}"
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "=== build-deb"
bash scripts/test-package.sh build-deb
# The sanitizer builds use clang: it compiles them in about half the time, and its sanitizers see
# what GCC's do not (a race in a test's look at the chart thread, for one).
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug "-DTOUCHTUNER_SANITIZE=address,undefined" "${clang[@]}"
TSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
  run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DTOUCHTUNER_SANITIZE=thread "${clang[@]}" -- -L threaded
FUZZ_SECONDS=${FUZZ_SECONDS:-30} bash scripts/fuzz-smoke.sh build-fuzz
# The Windows programs, cross-built and run under Wine, against the Linux programs of the first pass.
bash scripts/test-windows.sh build
