#!/usr/bin/env bash
# Builds the static Windows libraries the programs link (zlib, libpng, expat, hidapi, wxWidgets,
# googletest, the chart widget) from Debian source packages into a cache outside the checkout.
# Each stage lands in a folder named by its versions and flags, filled through a temporary folder
# and one rename under a lock, so an interrupted build never leaves a half-filled stage behind.
# Prints the paths of the finished stages as shell assignments on standard output; logs go to stderr.
set -euo pipefail

CACHE=${TOUCHTUNER_WINDOWS_CACHE:-/var/cache/touchtuner-windows}
HOST=x86_64-w64-mingw32
JOBS=${JOBS:-2}

# Bookworm point-release versions: the security archive's sources are not reachable from here.
ZLIB_VERSION=1:1.2.13.dfsg-1
PNG_VERSION=1.6.39-2+deb12u5
EXPAT_VERSION=2.5.0-1+deb12u2
HIDAPI_VERSION=0.13.1-1
WX_VERSION=3.2.2+dfsg-2
KICAD_VERSION=6.0.11+dfsg-1   # carries the maintained fork of the chart widget
# Bump when a build step below changes in a way the versions and flags do not show.
RECIPE=1

WX_FLAGS=(--with-msw --disable-shared --with-zlib=sys --with-libpng=sys --with-expat=sys
  --with-regex=builtin --without-libjpeg --without-libtiff --without-liblzma --without-opengl
  --disable-webview --disable-mediactrl --disable-stc --disable-richtext --disable-propgrid
  --disable-ribbon --disable-aui --disable-sound)

log() { echo "[windows-deps] $*" >&2; }

install_packages() {
  local wanted=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools cmake make
    dpkg-dev xz-utils bzip2 googletest libcli11-dev libspdlog-dev libfmt-dev)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing ${missing[*]}"
    apt-get update >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=900 \
      --no-install-recommends "${missing[@]}" >&2
  fi
}

# Source packages come through apt with a deb-src list of our own; the system's sources stay as they are.
APT_OPTS=()
setup_source_list() {
  local dir=$CACHE/apt
  mkdir -p "$dir/lists/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$dir/sources.list"
  APT_OPTS=(-o "Dir::Etc::sourcelist=$dir/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$dir/lists" -o "APT::Get::List-Cleanup=0")
  if [[ ! -e $dir/lists/.fresh ]]; then
    apt-get "${APT_OPTS[@]}" update >&2
    touch "$dir/lists/.fresh"
  fi
}

# fetch_source PACKAGE VERSION DEST: unpacked source tree with Debian's patches applied.
fetch_source() {
  local pkg=$1 version=$2 dest=$3 downloads=$CACHE/downloads/$1_$2
  if [[ ! -e $downloads/.complete ]]; then
    rm -rf "$downloads" && mkdir -p "$downloads"
    (cd "$downloads" && apt-get "${APT_OPTS[@]}" source --download-only "$pkg=$version" >&2)
    touch "$downloads/.complete"
  fi
  dpkg-source --no-check -x "$downloads"/*.dsc "$dest" >&2
}

compiler_id() { "$HOST-g++-posix" --version | head -1; }

key_of() { printf '%s\n' "$@" "$(compiler_id)" "recipe $RECIPE" | sha256sum | cut -c1-16; }

# stage NAME KEY BUILD_FUNCTION: runs the function once per key; the function installs under
# DESTDIR=$STAGE_TMP with the final path as prefix, so every path baked into the files is final.
stage() {
  local name=$1 key=$2 fn=$3 final=$CACHE/$1-$2
  if [[ ! -d $final ]]; then
    log "building $name ($key)"
    STAGE_PREFIX=$final
    STAGE_TMP=$(mktemp -d "$CACHE/.tmp-$name-XXXXXX")
    STAGE_WORK=$STAGE_TMP/work
    mkdir -p "$STAGE_WORK"
    "$fn"
    mv "$STAGE_TMP$final" "$final"
    rm -rf "$STAGE_TMP"
    log "finished $name"
  fi
  printf -v "${name//-/_}_PREFIX" '%s' "$final"
}

cmake_cross() {
  cmake -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$HOST-gcc-posix" \
    -DCMAKE_CXX_COMPILER="$HOST-g++-posix" -DCMAKE_RC_COMPILER="$HOST-windres" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$STAGE_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >&2
}

build_libs() {
  local w=$STAGE_WORK dest=$STAGE_TMP$STAGE_PREFIX
  fetch_source zlib "$ZLIB_VERSION" "$w/zlib"
  # The Debian source has no Windows makefile; the library is its top-level C files.
  mkdir -p "$dest/include" "$dest/lib" "$w/zlib-build"
  for c in "$w"/zlib/*.c; do
    "$HOST-gcc-posix" -O2 -c "$c" -o "$w/zlib-build/$(basename "$c" .c).o"
  done
  "$HOST-ar" rcs "$dest/lib/libz.a" "$w"/zlib-build/*.o
  cp "$w/zlib/zlib.h" "$w/zlib/zconf.h" "$dest/include/"

  fetch_source libpng1.6 "$PNG_VERSION" "$w/png"
  (cd "$w/png" && ./configure --host=$HOST CC="$HOST-gcc-posix" --prefix="$STAGE_PREFIX" \
    --disable-shared CPPFLAGS="-I$dest/include" LDFLAGS="-L$dest/lib" >&2 &&
    make -j"$JOBS" >&2 && make install DESTDIR="$STAGE_TMP" >&2)

  fetch_source expat "$EXPAT_VERSION" "$w/expat"
  # Debian's security patches test XML_DTD == 1; the CMake template defines it without a value.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$w/expat/expat/expat_config.h.cmake"
  cmake_cross -S "$w/expat/expat" -B "$w/expat-build" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
  cmake --build "$w/expat-build" -j"$JOBS" >&2
  DESTDIR=$STAGE_TMP cmake --install "$w/expat-build" >&2

  fetch_source hidapi "$HIDAPI_VERSION" "$w/hidapi"
  cmake_cross -S "$w/hidapi" -B "$w/hidapi-build" -DHIDAPI_BUILD_HIDTEST=OFF
  cmake --build "$w/hidapi-build" -j"$JOBS" >&2
  DESTDIR=$STAGE_TMP cmake --install "$w/hidapi-build" >&2

  cmake_cross -S /usr/src/googletest -B "$w/googletest-build" -DINSTALL_GTEST=ON
  cmake --build "$w/googletest-build" -j"$JOBS" >&2
  DESTDIR=$STAGE_TMP cmake --install "$w/googletest-build" >&2
}

build_wx() {
  local w=$STAGE_WORK
  fetch_source wxwidgets3.2 "$WX_VERSION" "$w/wx"
  mkdir -p "$w/wx-build"
  (cd "$w/wx-build" && PKG_CONFIG_LIBDIR="$libs_PREFIX/lib/pkgconfig" \
    ../wx/configure --host=$HOST --prefix="$STAGE_PREFIX" "${WX_FLAGS[@]}" \
    CC="$HOST-gcc-posix" CXX="$HOST-g++-posix" \
    CPPFLAGS="-I$libs_PREFIX/include" LDFLAGS="-L$libs_PREFIX/lib" >&2 &&
    make -j"$JOBS" >&2 && make install DESTDIR="$STAGE_TMP" >&2)
}

# The chart widget: the two files of the fork, compiled against the static wxWidgets.
build_chart() {
  local w=$STAGE_WORK dest=$STAGE_TMP$STAGE_PREFIX downloads=$CACHE/downloads/kicad_$KICAD_VERSION
  if [[ ! -e $downloads/.complete ]]; then
    rm -rf "$downloads" && mkdir -p "$downloads"
    (cd "$downloads" && apt-get "${APT_OPTS[@]}" source --download-only "kicad=$KICAD_VERSION" >&2)
    touch "$downloads/.complete"
  fi
  tar -xJf "$downloads"/kicad_*.orig.tar.xz -C "$w" --strip-components=1 --wildcards \
    '*/common/widgets/mathplot.cpp' '*/include/widgets/mathplot.h'
  mkdir -p "$dest/include" "$dest/lib"
  # shellcheck disable=SC2046
  "$HOST-g++-posix" -std=c++17 -O2 -c "$w/common/widgets/mathplot.cpp" -I"$w/include" \
    $("$wx_PREFIX/bin/wx-config" --static --cxxflags) -o "$w/mathplot.o" >&2
  "$HOST-ar" rcs "$dest/lib/libmathplot.a" "$w/mathplot.o"
  cp "$w/include/widgets/mathplot.h" "$dest/include/mathplot.h"
}

# Header-only libraries need no cross-build: the copies Debian installs serve the Windows build.
build_headers() {
  local dest=$STAGE_TMP$STAGE_PREFIX
  mkdir -p "$dest/include" "$dest/share/cmake"
  cp -r /usr/include/CLI /usr/include/spdlog /usr/include/fmt "$dest/include/"
  cp -r /usr/share/cmake/CLI11 "$dest/share/cmake/"
}

main() {
  install_packages
  mkdir -p "$CACHE"
  exec 9>"$CACHE/.lock"
  flock 9
  rm -rf "$CACHE"/.tmp-*   # left by a build that was cut; the lock says none is running now
  setup_source_list

  local libs_key wx_key chart_key headers_key
  libs_key=$(key_of "$ZLIB_VERSION" "$PNG_VERSION" "$EXPAT_VERSION" "$HIDAPI_VERSION" \
    "$(dpkg-query -W -f='${Version}' googletest)")
  stage libs "$libs_key" build_libs
  wx_key=$(key_of "$libs_key" "$WX_VERSION" "${WX_FLAGS[*]}")
  stage wx "$wx_key" build_wx
  chart_key=$(key_of "$wx_key" "$KICAD_VERSION")
  stage chart "$chart_key" build_chart

  headers_key=$(key_of "$(dpkg-query -W -f='${Version}' libcli11-dev libspdlog-dev libfmt-dev)")
  stage headers "$headers_key" build_headers

  echo "WINDOWS_HEADERS_PREFIX=$headers_PREFIX"
  echo "WINDOWS_LIBS_PREFIX=$libs_PREFIX"
  echo "WINDOWS_WX_PREFIX=$wx_PREFIX"
  echo "WINDOWS_CHART_PREFIX=$chart_PREFIX"
}

main "$@"
