#!/usr/bin/env bash
# Cross-builds touchtuner.exe, touchtuner-demo.exe and touchtuner-cli.exe for 64-bit Windows, all
# static, and packs them with the manual into build-windows/touchtuner-windows-x64.zip.
# The libraries they link are built once into a cache outside the checkout (scripts/windows-deps.sh;
# TOUCHTUNER_WINDOWS_CACHE moves it). The unit tests are built too; scripts/test-windows.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-windows
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

bash scripts/ensure-packages.sh icoutils zip binutils-mingw-w64-x86-64

# The stage prefixes, as WINDOWS_*_PREFIX=... lines.
deps=$(JOBS=$jobs bash scripts/windows-deps.sh)
eval "$deps"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$WINDOWS_LIBS_PREFIX;$WINDOWS_HIDAPI_PREFIX;$WINDOWS_GOOGLETEST_PREFIX;$WINDOWS_WX_PREFIX;$WINDOWS_CHART_PREFIX;$WINDOWS_HEADERS_PREFIX"
cmake --build "$build" -j"$jobs"

# The zip: the three programs (symbols stripped), the manual and a short README with CR LF ends.
package=$build/touchtuner-windows-x64
rm -rf "$package" "$package.zip"
mkdir -p "$package"
for program in src/ui/touchtuner demo/touchtuner-demo src/cli/touchtuner-cli; do
  x86_64-w64-mingw32-strip -o "$package/$(basename "$program").exe" "$build/$program.exe"
done
cp docs/help.pdf "$package/"
sed 's/$/\r/' packaging/windows/README.txt >"$package/README.txt"
(cd "$build" && zip -q -r -X "$(basename "$package").zip" "$(basename "$package")")
echo "wrote $package.zip"
