#!/usr/bin/env bash
# fuzz.sh reaches every fuzzer program of a build folder, passes by the replay
# programs and the folders beside them, and goes on after a target that fails.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/fuzz/fuzz_alpha_autogen" "$work/build/fuzz/fuzz/fuzz_alpha_autogen" "$work/fuzz/corpus"
for name in alpha beta gamma replay_alpha; do
    exit_code=0
    [[ $name == beta ]] && exit_code=1 # a finding
    printf '#!/bin/sh\necho ran %s >> "%s/ran"\nexit %s\n' "$name" "$work" "$exit_code" > "$work/build/fuzz/fuzz/fuzz_$name"
    chmod +x "$work/build/fuzz/fuzz/fuzz_$name"
done
cp "$source_dir/fuzz.sh" "$source_dir/scripts_common.sh" "$work/"
status=0
(cd "$work" && VIRETO_FUZZ_NO_BUILD=1 ./fuzz.sh 1 > "$work/out" 2>&1) || status=$?
cat "$work/out"
[[ $status -ne 0 ]] || { echo "a finding must fail the run"; exit 1; }
expected=$'ran alpha\nran beta\nran gamma'
actual=$(sort "$work/ran")
[[ "$actual" == "$expected" ]] || { echo "ran: $actual"; exit 1; }
grep -q "findings in: beta" "$work/out" || { echo "the finding is not named"; exit 1; }
echo "every target reached"
