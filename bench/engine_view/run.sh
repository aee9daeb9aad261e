#!/usr/bin/env bash
# Prints the browser view's figures (after a build):
#   bench/engine_view/run.sh        VELMORA_BUILD_DIR picks the build folder (default build/)
# Figures vary with the machine's load; run it on an idle machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
cd "$build/bin"
VELMORA_BUILD_DIR=$build exec "$root/scripts/with-display.sh" "$root/scripts/wine-run" \
  ./engine_view_bench.exe
