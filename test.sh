#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (a warning stops the
# build), and runs every test on the offscreen Qt platform.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
install_missing_packages

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIRETO_SANITIZE=ON -DVIRETO_BENCH=ON -DVIRETO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(jobs)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -j "$(jobs)" --output-on-failure "$@"
