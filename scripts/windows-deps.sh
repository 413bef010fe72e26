#!/usr/bin/env bash
# Builds the static Windows libraries the programs link (zlib, libpng, expat, hidapi, wxWidgets,
# googletest, the chart widget) from Debian source packages into a cache outside the checkout.
# Each stage lands in a folder named by its versions and flags, filled through a temporary folder
# and one rename under a lock, so an interrupted build never leaves a half-filled stage behind.
# Stages that do not need each other build side by side, and every compile goes through ccache.
# Prints the paths of the finished stages as shell assignments on standard output; logs go to stderr
# (each stage's build output to $CACHE/logs).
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
RECIPE=2

# The programs link wxWidgets' base, core, xml and xrc (for the bitmap resources; adv comes along,
# nearly empty). The libraries and features nothing here uses are switched off, which leaves their
# files compiling to nothing; precompiled headers halve the time of the rest. The chart widget needs
# printing and the tip window, which stay, and with them the radio box (page setup) and the tree
# control (the generic folder view of the file dialogs). The library keeps its own -O2: -O1 saved
# only a sixth of the compile time, too little for a slower program.
WX_FLAGS=(--with-msw --disable-shared --enable-pch --with-zlib=sys --with-libpng=sys
  --with-expat=sys --without-regex --without-libjpeg --without-libtiff --without-liblzma
  --without-opengl --disable-html --disable-help --disable-mshtmlhelp --disable-webview
  --disable-mediactrl --disable-stc --disable-richtext --disable-propgrid --disable-ribbon
  --disable-aui --disable-sound --disable-sockets --disable-ipc --disable-protocols --disable-url
  --disable-fs_inet --disable-webrequest --disable-debugreport --disable-dialupman
  --disable-fswatcher --disable-secretstore --disable-spellcheck --disable-docview --disable-mdi
  --disable-svg --disable-joystick --disable-grid --disable-dataviewctrl --disable-treelist
  --disable-calendar --disable-datepick --disable-timepick --disable-wizarddlg
  --disable-animatectrl --disable-bannerwindow --disable-commandlinkbutton --disable-richtooltip
  --disable-notifmsg --disable-taskbaricon --disable-addremovectrl --disable-rearrangectrl
  --disable-creddlg --disable-splash --disable-tipdlg --disable-infobar --disable-actindicator
  --disable-prefseditor --disable-uiactionsim --disable-aboutdlg --disable-arttango
  --disable-filectrl --disable-searchctrl --disable-postscript --disable-collpane
  --disable-editablebox --disable-bmpcombobox --disable-odcombobox --disable-comboctrl
  --disable-richmsgdlg --disable-hyperlink --disable-listbook --disable-toolbook --disable-treebook
  --disable-choicebook --disable-splitter --disable-sash --disable-headerctrl --disable-toolbar
  --disable-tbarnative --disable-colourpicker --disable-fontpicker --disable-filepicker
  --disable-dirpicker --disable-fontdlg --disable-coldlg --disable-finddlg --disable-numberdlg
  --disable-dirdlg --disable-checklst --disable-metafile --disable-busyinfo)
# "make install" builds everything it knows of; these overrides leave out the net library (empty
# without sockets) and the wxrc tool, which nothing here uses.
WX_MAKE_SKIP=(__netlib___depname= __install_netlib___depname= __wxrc___depname=
  __install_wxrc___depname=)

# Paths under the cache count relative to the compile's folder, so a stage rebuilt in another
# temporary folder or under a new key still finds its objects in the compiler cache; the
# precompiled headers need the two sloppiness settings and -fpch-preprocess.
export CCACHE_BASEDIR=$CACHE CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
CC_CROSS="ccache $HOST-gcc-posix"
CXX_CROSS="ccache $HOST-g++-posix"

log() { echo "[windows-deps] $*" >&2; }

install_packages() {
  local wanted=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools cmake make
    ccache dpkg-dev xz-utils bzip2 googletest libcli11-dev libspdlog-dev libfmt-dev)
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

downloads_of() { echo "$CACHE/downloads/$1_$2"; }

# download PACKAGE VERSION: the source package's files, fetched once.
download() {
  local dir
  dir=$(downloads_of "$1" "$2")
  if [[ ! -e $dir/.complete ]]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${APT_OPTS[@]}" source --download-only "$1=$2")
    touch "$dir/.complete"
  fi
}

# unpack PACKAGE VERSION DEST: the downloaded source tree with Debian's patches applied.
unpack() { dpkg-source --no-check -x "$(downloads_of "$1" "$2")"/*.dsc "$3"; }

compiler_id() { "$HOST-g++-posix" --version | head -1; }

key_of() { printf '%s\n' "$@" "$(compiler_id)" "recipe $RECIPE" | sha256sum | cut -c1-16; }

# run_logged LOG FUNCTION: runs the function (in a child, so that any failing command in it stops
# it) with its output in LOG, whose end is shown if it fails.
run_logged() {
  local log=$1 fn=$2 status=0
  "$fn" >"$log" 2>&1 &
  wait $! || status=$?
  if ((status)); then
    log "$fn failed; the end of $log:"
    tail -n 40 "$log" >&2
  fi
  return "$status"
}

# stage NAME KEY FUNCTION: runs the function once per key, into $CACHE/NAME-KEY; the function
# installs under DESTDIR=$STAGE_TMP with the final path as prefix, so every path baked into the
# files is final.
stage() {
  local name=$1 key=$2 fn=$3 final=$CACHE/$1-$2 started=$SECONDS
  [[ -d $final ]] && return 0
  log "building $name ($key)"
  STAGE_PREFIX=$final
  STAGE_TMP=$(mktemp -d "$CACHE/.tmp-$name-XXXXXX")
  STAGE_WORK=$STAGE_TMP/work
  mkdir -p "$STAGE_WORK"
  run_logged "$CACHE/logs/$name-$key.log" "$fn"
  mv "$STAGE_TMP$final" "$final"
  rm -rf "$STAGE_TMP"
  log "finished $name in $((SECONDS - started)) s"
}

cmake_cross() {
  cmake -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$HOST-gcc-posix" \
    -DCMAKE_CXX_COMPILER="$HOST-g++-posix" -DCMAKE_RC_COMPILER="$HOST-windres" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$STAGE_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
}

# cmake_stage SOURCE BUILD CMAKE_ARGS...: configures, builds and installs a CMake project.
cmake_stage() {
  local source=$1 build=$2
  shift 2
  cmake_cross -S "$source" -B "$build" "$@"
  cmake --build "$build" -j"$JOBS"
  DESTDIR=$STAGE_TMP cmake --install "$build"
}

build_zlib_and_png() {
  local w=$STAGE_WORK dest=$STAGE_TMP$STAGE_PREFIX
  unpack zlib "$ZLIB_VERSION" "$w/zlib"
  # The Debian source has no Windows makefile; the library is its top-level C files.
  mkdir -p "$dest/include" "$dest/lib" "$w/zlib-build"
  # shellcheck disable=SC2016
  printf '%s\n' "$w"/zlib/*.c | xargs -P "$JOBS" -I{} sh -c \
    '$1 -O2 -c "$2" -o "$3/$(basename "$2" .c).o"' - "$CC_CROSS" {} "$w/zlib-build"
  "$HOST-ar" rcs "$dest/lib/libz.a" "$w"/zlib-build/*.o
  cp "$w/zlib/zlib.h" "$w/zlib/zconf.h" "$dest/include/"

  unpack libpng1.6 "$PNG_VERSION" "$w/png"
  (cd "$w/png" && ./configure --host=$HOST CC="$CC_CROSS" --prefix="$STAGE_PREFIX" \
    --disable-shared CPPFLAGS="-I$dest/include" LDFLAGS="-L$dest/lib" &&
    make -j"$JOBS" && make install DESTDIR="$STAGE_TMP")
}

build_expat() {
  local w=$STAGE_WORK
  unpack expat "$EXPAT_VERSION" "$w/expat"
  # Debian's security patches test XML_DTD == 1; the CMake template defines it without a value.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$w/expat/expat/expat_config.h.cmake"
  cmake_stage "$w/expat/expat" "$w/expat-build" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}

# The image and XML libraries wxWidgets builds on; expat's configure runs beside zlib's and libpng's.
build_libs() {
  build_expat &
  local expat=$!
  build_zlib_and_png
  wait "$expat"
}

build_hidapi() {
  unpack hidapi "$HIDAPI_VERSION" "$STAGE_WORK/hidapi"
  cmake_stage "$STAGE_WORK/hidapi" "$STAGE_WORK/hidapi-build" -DHIDAPI_BUILD_HIDTEST=OFF
}

build_googletest() {
  cmake_stage /usr/src/googletest "$STAGE_WORK/googletest-build" -DINSTALL_GTEST=ON
}

build_wx() {
  local w=$STAGE_WORK
  mv "$WX_SOURCE" "$w/wx"
  # A copy of the libraries' headers inside the work folder keeps the libraries' key out of the
  # compile lines (the link flags wx-config hands on name the libraries' real folder). The install
  # prefix, a path on this machine that means nothing to a Windows program, is kept out of setup.h
  # for the same reason: the compiler cache then serves a rebuild under a new key.
  cp -r "$LIBS_PREFIX/include" "$w/deps-include"
  mkdir -p "$w/wx-build"
  cd "$w/wx-build"
  PKG_CONFIG_LIBDIR="$LIBS_PREFIX/lib/pkgconfig" ../wx/configure --host=$HOST \
    --prefix="$STAGE_PREFIX" "${WX_FLAGS[@]}" CC="$CC_CROSS" CXX="$CXX_CROSS" \
    CXXFLAGS=-fpch-preprocess CPPFLAGS="-I$w/deps-include" LDFLAGS="-L$LIBS_PREFIX/lib"
  sed -i '/#define wxINSTALL_PREFIX /d' lib/wx/include/*/wx/setup.h
  make -j"$JOBS" install DESTDIR="$STAGE_TMP" "${WX_MAKE_SKIP[@]}"
}

# The chart widget: the two files of the fork, compiled against the static wxWidgets.
build_chart() {
  local w=$STAGE_WORK dest=$STAGE_TMP$STAGE_PREFIX
  tar -xJf "$(downloads_of kicad "$KICAD_VERSION")"/kicad_*.orig.tar.xz -C "$w" \
    --strip-components=1 --wildcards '*/common/widgets/mathplot.cpp' '*/include/widgets/mathplot.h'
  mkdir -p "$dest/include" "$dest/lib"
  # shellcheck disable=SC2046
  $CXX_CROSS -std=c++17 -O2 -c "$w/common/widgets/mathplot.cpp" -I"$w/include" \
    $("$WX_PREFIX/bin/wx-config" --static --cxxflags) -o "$w/mathplot.o"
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

fetch_lib_sources() {
  download zlib "$ZLIB_VERSION"
  download libpng1.6 "$PNG_VERSION"
  download expat "$EXPAT_VERSION"
  download hidapi "$HIDAPI_VERSION"
}

# wxWidgets' and the chart's sources, fetched and unpacked while the libraries build.
fetch_wx_sources() {
  download wxwidgets3.2 "$WX_VERSION"
  [[ -d $WX_PREFIX ]] || unpack wxwidgets3.2 "$WX_VERSION" "$WX_SOURCE"
  download kicad "$KICAD_VERSION"
}

main() {
  install_packages
  mkdir -p "$CACHE/logs"
  exec 9>"$CACHE/.lock"
  flock 9   # background stages inherit the lock and keep it until they end
  rm -rf "$CACHE"/.tmp-*   # left by a build that was cut; the lock says none is running now
  setup_source_list

  local libs_key hidapi_key googletest_key wx_key chart_key headers_key side=() fetch=
  libs_key=$(key_of "$ZLIB_VERSION" "$PNG_VERSION" "$EXPAT_VERSION")
  hidapi_key=$(key_of "$HIDAPI_VERSION")
  googletest_key=$(key_of "$(dpkg-query -W -f='${Version}' googletest)")
  wx_key=$(key_of "$libs_key" "$WX_VERSION" "${WX_FLAGS[*]}" "${WX_MAKE_SKIP[*]}")
  chart_key=$(key_of "$wx_key" "$KICAD_VERSION")
  headers_key=$(key_of "$(dpkg-query -W -f='${Version}' libcli11-dev libspdlog-dev libfmt-dev)")
  LIBS_PREFIX=$CACHE/libs-$libs_key
  WX_PREFIX=$CACHE/wx-$wx_key

  run_logged "$CACHE/logs/lib-sources.log" fetch_lib_sources
  if [[ ! -d $WX_PREFIX || ! -d $CACHE/chart-$chart_key ]]; then
    WX_SOURCE=$(mktemp -d "$CACHE/.tmp-sources-XXXXXX")/wx
    run_logged "$CACHE/logs/wx-sources.log" fetch_wx_sources &
    fetch=$!
  fi

  stage hidapi "$hidapi_key" build_hidapi &
  side+=($!)
  stage googletest "$googletest_key" build_googletest &
  side+=($!)
  stage headers "$headers_key" build_headers &
  side+=($!)
  stage libs "$libs_key" build_libs
  [[ -z $fetch ]] || wait "$fetch"
  stage wx "$wx_key" build_wx
  [[ -z $fetch ]] || rm -rf "$(dirname "$WX_SOURCE")"
  stage chart "$chart_key" build_chart
  for job in "${side[@]}"; do wait "$job"; done

  echo "WINDOWS_HEADERS_PREFIX=$CACHE/headers-$headers_key"
  echo "WINDOWS_LIBS_PREFIX=$LIBS_PREFIX"
  echo "WINDOWS_HIDAPI_PREFIX=$CACHE/hidapi-$hidapi_key"
  echo "WINDOWS_GOOGLETEST_PREFIX=$CACHE/googletest-$googletest_key"
  echo "WINDOWS_WX_PREFIX=$WX_PREFIX"
  echo "WINDOWS_CHART_PREFIX=$CACHE/chart-$chart_key"
}

main "$@"
