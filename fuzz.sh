#!/usr/bin/env bash
# Runs every libFuzzer target for the given number of seconds each (default 60),
# starting from its seed corpus; new finds go to build/fuzz-corpus/<target>.
# A target that finds a fault does not stop the others; the script fails at the end.
# VIRETO_FUZZ_BUILD names another build folder; VIRETO_FUZZ_NO_BUILD=1 runs what is there; VIRETO_FUZZ_TARGETS
# (names separated by spaces, e.g. "car_file link_replies") runs only those.
# --build-only builds the fuzz programs and stops (CI checks that they build with the installed clang).
# --keep merges what a run found into fuzz/corpus/<target> afterwards, only a small set of inputs that reach what
# the corpus does not yet reach (libFuzzer's -set_cover_merge=1), so that CTest's replay runs them too; commit them.
# Further arguments after the seconds go to every fuzzer (e.g. -jobs=3 -workers=3).
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
build_only=0
keep=0
while [[ "${1:-}" == --* ]]; do
    case "$1" in
        --build-only) build_only=1 ;;
        --keep) keep=1 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
seconds="${1:-60}"
shift || true
PACKAGES="$PACKAGES libclang-rt-dev" # libFuzzer and the sanitizers of clang
build="${VIRETO_FUZZ_BUILD:-build/fuzz}"

if [[ "${VIRETO_FUZZ_NO_BUILD:-0}" != 1 ]]; then
    install_missing_packages
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVIRETO_FUZZ=ON -DVIRETO_SANITIZE=ON -DVIRETO_TESTS=OFF -DVIRETO_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$(jobs)" --target fuzz_all
fi
if [[ $build_only == 1 ]]; then
    ls "$build"/fuzz/fuzz_* >/dev/null
    echo "== fuzz programs built in $build/fuzz"
    exit 0
fi

failed=()
ran=0
for target in "$build"/fuzz/fuzz_*; do
    # Only the fuzzer programs: the folder also holds the replay programs and build folders.
    [[ -f "$target" && -x "$target" ]] || continue
    name=$(basename "$target"); name=${name#fuzz_}
    [[ "$name" == replay_* ]] && continue
    [[ -z "${VIRETO_FUZZ_TARGETS:-}" || " $VIRETO_FUZZ_TARGETS " == *" $name "* ]] || continue
    mkdir -p "build/fuzz-corpus/$name"
    echo "== $name for ${seconds}s"
    ran=$((ran + 1))
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 "$@" "build/fuzz-corpus/$name" "fuzz/corpus/$name"; then
        failed+=("$name")
        continue
    fi
    if [[ $keep == 1 ]]; then
        before=$(ls "fuzz/corpus/$name" | wc -l)
        "$target" -set_cover_merge=1 "fuzz/corpus/$name" "build/fuzz-corpus/$name" \
            2>"build/fuzz-corpus/$name.merge.log" \
            || { cat "build/fuzz-corpus/$name.merge.log" >&2; failed+=("$name"); continue; }
        echo "== $name: $(( $(ls "fuzz/corpus/$name" | wc -l) - before )) inputs kept in fuzz/corpus/$name"
    fi
done
echo "== $ran targets run"
if [[ $ran -eq 0 ]]; then
    echo "no fuzz target found in $build/fuzz" >&2
    exit 1
fi
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "findings in: ${failed[*]}" >&2
    exit 1
fi
