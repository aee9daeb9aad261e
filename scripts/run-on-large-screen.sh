#!/usr/bin/env bash
# Runs a Windows program under Wine on a test desktop of its own, larger than the
# usual one: VELMORA_XVFB_SCREEN (default 2560x1440x24), with a window manager,
# and a Wine prefix of its own, since Wine keeps one screen for each prefix and
# the rest of the run keeps its desktop.
#   scripts/run-on-large-screen.sh PROGRAM [ARGS...]   (VELMORA_BUILD_DIR: the build folder)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${VELMORA_LARGE_SCREEN_INNER:-}" ]; then
  screen=${VELMORA_XVFB_SCREEN:-2560x1440x24}
  export VELMORA_BUILD_DIR=${VELMORA_BUILD_DIR:-$here/../build}
  export VELMORA_WINEPREFIX="$VELMORA_BUILD_DIR/wineprefix-${screen%x*}"
  VELMORA_LARGE_SCREEN_INNER=1 VELMORA_XVFB_SCREEN=$screen \
    exec env -u DISPLAY "$here/with-display.sh" "$0" "$@"
fi
source "$here/wine-env.sh"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
"$here/wine-run" "$@"
