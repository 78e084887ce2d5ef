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
if ctest --test-dir "$build" -j "$(jobs)" --output-on-failure "$@"; then
    exit 0
fi
# The end-to-end tests run real timers against an emulated controller over pseudo-terminals: on a small loaded
# machine a time limit can run out. What failed runs once more alone; it must pass then, and is named either way.
echo "test.sh: running the failed tests again, one at a time:"
ctest --test-dir "$build" --rerun-failed --output-on-failure -N | sed -n 's/^ *Test *#[0-9]*: /  /p'
ctest --test-dir "$build" --rerun-failed --output-on-failure -j 1
