#!/usr/bin/env bash
# run-at-dpi.sh DPI SCREEN COMMAND...: runs COMMAND (e.g. scripts/wine-run with a test program)
# as on a monitor at DPI: in a Wine prefix of the build folder's whose screens are at that DPI
# (made once, scripts/wine-env.sh), with a wineserver of its own, on a private Xvfb of SCREEN
# (WIDTHxHEIGHTxDEPTH) with metacity. The build's usual prefix and display are left alone, so
# this runs beside the other tests. Tests read the DPI they were meant for in VELMORA_TEST_DPI.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: run-at-dpi.sh DPI SCREEN COMMAND..." >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VELMORA_WINE_DPI=$1 VELMORA_TEST_DPI=$1 VELMORA_XVFB_SCREEN=$2
shift 2
# shellcheck disable=SC2016  # expanded by the inner shell
exec env -u DISPLAY "$here/with-display.sh" bash -c '
  source "$0/wine-env.sh"
  wineserver -p
  trap "wineserver -k 2>/dev/null || true" EXIT
  "$@"' "$here" "$@"
