#!/usr/bin/env bash
# Prints Velmora's figures, each beside the browser's own app window and its floor
# measured in the same run, against the demo portal on a desktop with a window manager.
# Not part of make test: figures are printed, never asserted.
#   bench/run-bench.sh [--rounds N]   (after a build; VELMORA_BUILD_DIR picks the build folder)
# The browser's native floor client runs on node.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${VELMORA_BENCH_INNER:-}" ]; then
  if ! command -v node >/dev/null; then
    echo "run-bench: node is needed for the browser's floor client" >&2
    exit 1
  fi
  VELMORA_BENCH_INNER=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi
source "$root/scripts/wine-env.sh"
source "$root/scripts/wine-browser-recorder.sh"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
velmora_record_browser_urls
PYTHONDONTWRITEBYTECODE=1 python3 "$root/bench/run_bench.py" "$@"
