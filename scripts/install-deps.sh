#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the tool need.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config ccache clang \
  libwxgtk3.2-dev codeblocks-contrib codeblocks-dev libspdlog-dev libhidapi-dev libcli11-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool imagemagick fonts-noto-cjk \
  gettext lintian desktop-file-utils appstream help2man
