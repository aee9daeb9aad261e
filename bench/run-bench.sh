#!/usr/bin/env bash
# Prints Velmora's benchmark figures from one run against the demo portal.
# Not part of make test: figures are printed, never asserted.
#   bench/run-bench.sh            (after a build; VELMORA_BUILD_DIR picks the build folder)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${VELMORA_BENCH_INNER:-}" ]; then
  VELMORA_BENCH_INNER=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi
source "$root/scripts/wine-env.sh"
source "$root/scripts/wine-browser-recorder.sh"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
velmora_record_browser_urls
PYTHONDONTWRITEBYTECODE=1 python3 "$root/bench/run_bench.py" "$@"
