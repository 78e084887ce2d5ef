#!/usr/bin/env bash
# Lists every header that a source file includes more than once, as "file: header", and exits 1 when there is
# any. Without arguments it checks every tracked .h/.cpp; with --name NAME it reads one file's text from
# standard input and reports it under NAME (the pre-commit hook checks staged text that way).
set -euo pipefail

# The header as written between the quotes or angle brackets is the key: the same header spelt two ways is not
# caught, and neither is a second include in another branch of an #if told apart.
report() {
    awk 'FNR == 1 { delete seen }
         match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]+[>"]/) {
             header = substr($0, RSTART, RLENGTH)
             sub(/^[ \t]*#[ \t]*include[ \t]*/, "", header)
             if (seen[header]++ == 1) { print (name != "" ? name : FILENAME) ": " header; found = 1 }
         }
         END { exit found }' name="$1" "${@:2}"
}

if [ "${1:-}" = "--name" ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --name NAME < file" >&2; exit 2; }
    report "$2" -
elif [ $# -gt 0 ]; then
    report "" "$@"
else
    root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
    cd "$root"
    mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp')
    [ ${#files[@]} -eq 0 ] || report "" "${files[@]}"
fi
