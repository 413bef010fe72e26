#!/usr/bin/env bash
# Builds the Debian package touchtuner_VERSION_amd64.deb in the given build folder (default
# build-deb) and prints its path; the build's own output goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# Installing builds only what the package holds, not the tests. Optimised and with debug
# information as Debian builds its packages (the package's programs are stripped), and so with the
# flags of the test command's normal build, whose compiled objects the compiler cache then serves.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTOUCHTUNER_UDEV_RULES_DIR=/usr/lib/udev/rules.d -DTOUCHTUNER_DEBIAN_PACKAGE=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >&2
cmake --build "$dir" -j"$(nproc)" --target touchtuner touchtuner-demo touchtuner-cli touchtuner-sim touchtuner-catalogs \
  touchtuner-manual-pages >&2
rm -f "$dir"/touchtuner_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/touchtuner_*_amd64.deb
