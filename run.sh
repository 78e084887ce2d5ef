#!/usr/bin/env bash
# Builds (Release) and starts one of the programs in the git-ignored folder run/,
# which is its base folder: settings, car files and recordings land there.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
program="${1:-ViretoGAS}"
case "$program" in
    ViretoGAS|Sorvik|Zendar) ;;
    *) echo "usage: $0 [ViretoGAS|Sorvik|Zendar] [arguments...]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
install_missing_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIRETO_TESTS=OFF -DVIRETO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(jobs)" --target "$program"
mkdir -p run
cd run
exec "../$build/apps/$program" "$@"
