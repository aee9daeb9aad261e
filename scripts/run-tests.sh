#!/usr/bin/env bash
# Runs every CTest test under Wine with one persistent wineserver for the run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-env.sh"
source "$here/wine-browser-recorder.sh"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Whatever a test hands to the shell's browser is recorded, never opened.
velmora_record_browser_urls
cd "$VELMORA_BUILD_DIR"
# What failing tests leave (build/test-evidence/<test>/) is this run's alone.
rm -rf test-evidence
ctest --output-on-failure --timeout 300 -j "${VELMORA_TEST_JOBS:-$(nproc)}" "$@"
