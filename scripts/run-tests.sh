#!/usr/bin/env bash
# Runs every CTest test under Wine with one persistent wineserver for the run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-env.sh"
source "$here/wine-browser-recorder.sh"
# Downloads of the tests stay in the prefix: a folder of its own rather than Wine's link to the
# host user's Downloads.
for downloads in "$WINEPREFIX"/drive_c/users/*/Downloads; do
  if [ -L "$downloads" ]; then rm "$downloads" && mkdir "$downloads"; fi
done
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Whatever a test hands to the shell's browser is recorded, never opened.
velmora_record_browser_urls
cd "$VELMORA_BUILD_DIR"
# What failing tests leave (build/test-evidence/<test>/) is this run's alone.
rm -rf test-evidence
ctest --output-on-failure --timeout 300 -j "${VELMORA_TEST_JOBS:-$(nproc)}" "$@"
