#!/usr/bin/env bash
# Runs every libFuzzer target for the given number of seconds each (default 60),
# starting from its seed corpus; new finds go to build/fuzz-corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
seconds="${1:-60}"
PACKAGES="$PACKAGES libclang-rt-dev" # libFuzzer and the sanitizers of clang
install_missing_packages

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVIRETO_FUZZ=ON -DVIRETO_SANITIZE=ON -DVIRETO_TESTS=OFF -DVIRETO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(jobs)"
for target in "$build"/fuzz/fuzz_*; do
    name=$(basename "$target"); name=${name#fuzz_}
    [[ "$name" == replay_* ]] && continue
    mkdir -p "build/fuzz-corpus/$name"
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" "build/fuzz-corpus/$name" "fuzz/corpus/$name"
done
