#!/bin/sh
# Runs a command with an X server of its own (Xvfb on the first free display), so that windows of
# tests running side by side never share a screen, a focus or a pointer.
#   run-on-own-display.sh COMMAND [ARGUMENT...]
set -eu
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
server=$!
# Xvfb writes the display's number once it listens.
read -r number <"$fifo_dir/display" || { echo "run-on-own-display: Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=":$number" "$@" || status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit "$status"
