#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, 1366 x 768 or the size VIRETO_SCREEN_SIZE gives) with a window
# manager (openbox), where windows get their frames and places from the manager as on a fitter's desktop:
#   under_window_manager.sh PROGRAM [ARGUMENT...]
set -euo pipefail
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (./test.sh installs it)" >&2; exit 1; }
done
folder=$(mktemp -d)
cleanup() {
    [[ -n ${manager:-} ]] && kill "$manager" 2>/dev/null
    [[ -n ${server:-} ]] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
# The server picks a free display and writes its number once it takes connections.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${VIRETO_SCREEN_SIZE:-1366x768}x24" -nolisten tcp 3>"$folder/display" >"$folder/server.log" 2>&1 &
server=$!
read -r -t 20 number <"$folder/display" || { echo "Xvfb did not start:" >&2; cat "$folder/server.log" >&2; exit 1; }
export DISPLAY=":$number"
mkdir -m 700 "$folder/runtime" "$folder/config"
export XDG_RUNTIME_DIR="$folder/runtime" XDG_CONFIG_HOME="$folder/config"
openbox --sm-disable >"$folder/manager.log" 2>&1 &
manager=$!
# The manager is up once it names itself on the root window.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
