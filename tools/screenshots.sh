#!/usr/bin/env bash
# Draws the windows of the three programs for a person to look at, into the folder given:
#   tools/screenshots.sh FOLDER [BUILD_FOLDER]
# It runs the picture programs of the test build (the DISABLED_ tests, which CTest never runs) with
# VIRETO_SCREENSHOT_DIR set to FOLDER. The build folder defaults to build/test (./test.sh makes it). A CTest run
# with VIRETO_SCREENSHOT_DIR set also keeps the pictures the ordinary tests take on their way.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FOLDER [BUILD_FOLDER]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
folder=$(cd "$1" && pwd)
build=${2:-$root/build/test}
[ -d "$build/tests" ] || { echo "no test build in $build: run ./test.sh first" >&2; exit 2; }
export VIRETO_SCREENSHOT_DIR="$folder"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
status=0
for program in "$build"/tests/test_*; do
    [ -x "$program" ] || continue
    # Programs without pictures run nothing and pass.
    "$program" --gtest_also_run_disabled_tests --gtest_filter='*.DISABLED_*:*/*.DISABLED_*' --gtest_brief=1 || status=1
done
echo "pictures in $folder"
exit $status
