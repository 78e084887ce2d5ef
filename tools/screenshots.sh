#!/usr/bin/env bash
# Draws the windows of the three programs for a person to look at, into the folder given:
#   tools/screenshots.sh FOLDER [BUILD_FOLDER]
# It runs the picture program of the test build, tests/vireto_screenshots (its sources are in tests/screenshots; it is
# built with the tests and CTest never runs it), with VIRETO_SCREENSHOT_DIR set to FOLDER. The build folder defaults
# to build/test (./test.sh makes it). A CTest run with VIRETO_SCREENSHOT_DIR set also keeps the pictures the ordinary
# tests take on their way.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FOLDER [BUILD_FOLDER]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
folder=$(cd "$1" && pwd)
build=${2:-$root/build/test}
program="$build/tests/vireto_screenshots"
[ -x "$program" ] || { echo "no picture program $program: run ./test.sh first" >&2; exit 2; }
export VIRETO_SCREENSHOT_DIR="$folder"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
status=0
"$program" --gtest_brief=1 || status=1
echo "pictures in $folder"
exit $status
