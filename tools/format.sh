#!/usr/bin/env bash
# Formats the committed C++ sources with the project's .clang-format.
#   tools/format.sh [FILE...]           formats every tracked .h/.cpp (or only the files given) in place
#   tools/format.sh --check [FILE...]   changes nothing: lists the files that are not formatted and the headers
#                                       included twice in one file, and exits 1 when there is any
# CLANG_FORMAT names another clang-format binary; versions differ in their output, so everyone uses the same one.
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$tools" rev-parse --show-toplevel)

check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    shift
fi

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    . "$root/scripts_common.sh"
    PACKAGES=clang-format install_missing_packages
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -d '' files < <(git -C "$root" ls-files -z -- '*.h' '*.cpp')
    files=("${files[@]/#/$root/}")
fi
[ ${#files[@]} -gt 0 ] || exit 0

if ! $check; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i --style=file
    exit 0
fi

# A broken style file must not pass for a tree where every file is off.
(cd "$root" && "$clang_format" --style=file --dump-config >/dev/null)
# The files in batches, several at once (a file at a time costs minutes on a busy machine); clang-format names
# every file it would change.
status=0
unformatted=$(printf '%s\0' "${files[@]}" \
    | xargs -0 -n 100 -P 4 "$clang_format" --style=file --dry-run 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' | sort -u) || status=1
while IFS= read -r f; do
    [ -n "$f" ] || continue
    echo "not formatted: ${f#"$root"/}"
    status=1
done <<<"$unformatted"
"$tools/duplicate_includes.sh" "${files[@]}" | sed "s|^$root/||; s|^|included twice: |" || status=1
exit $status
