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
# The generated tests draw their new cases from one seed of the run, so a failed test reruns the same cases below:
# a case that fails stays failed, and only a time limit run out on a loaded machine passes in the rerun.
export VIRETO_TEST_SEED="${VIRETO_TEST_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "test.sh: the generated tests' seed is VIRETO_TEST_SEED=$VIRETO_TEST_SEED"
if ctest --test-dir "$build" -j "$(jobs)" --output-on-failure "$@"; then
    echo "test.sh: 0 tests needed their rerun"
    exit 0
fi
# The end-to-end tests run real timers against an emulated controller over pseudo-terminals: on a small loaded
# machine a time limit can run out. What failed runs once more alone; it must pass then, and is named either way.
# The count of reruns is printed on every run, so that a slow creep of tests that need them shows in the log.
failed=$(ctest --test-dir "$build" --rerun-failed -N | sed -n 's/^ *Test *#[0-9]*: /  /p')
echo "test.sh: running the failed tests again, one at a time:"
echo "$failed"
count=$(grep -c . <<<"$failed" || true)
if ctest --test-dir "$build" --rerun-failed --output-on-failure -j 1; then
    echo "test.sh: $count tests needed their rerun and passed in it"
    exit 0
fi
echo "test.sh: $count tests needed their rerun; some failed in it too" >&2
exit 1
