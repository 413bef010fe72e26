#!/usr/bin/env bash
# Installs what the tool needs, builds it and starts the demo: the real window with simulated boards
# behind the USB bridge and a serial port.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec ./build/demo/touchtuner-demo
