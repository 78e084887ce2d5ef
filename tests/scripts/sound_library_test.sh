#!/usr/bin/env bash
# Only the program that plays sounds loads Qt Multimedia: for the others it would add a dozen libraries (the sound
# server's client, the codecs) to every start. Each executable named is followed by yes or no.
set -euo pipefail
status=0
while [[ $# -ge 2 ]]; do
    program="$1"
    expected="$2"
    shift 2
    needed=$(readelf -d "$program" | grep -c 'NEEDED.*libQt6Multimedia' || true)
    if [[ $expected == yes && $needed -eq 0 ]]; then
        echo "$program: does not load Qt Multimedia, but plays sounds"
        status=1
    elif [[ $expected == no && $needed -ne 0 ]]; then
        echo "$program: loads Qt Multimedia, but plays no sound"
        status=1
    fi
done
exit $status
