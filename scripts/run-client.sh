#!/usr/bin/env bash
# Runs the client under Wine until it exits, against the demo portal, with
# the shell's browser pointed at a recorder so that popups open nothing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-env.sh"
source "$here/wine-browser-recorder.sh"
source "$here/demo-portal.sh"
velmora_record_browser_urls
velmora_start_demo_portal
trap velmora_stop_demo_portal EXIT
export VELMORA_URL_RECORD=${VELMORA_URL_RECORD:-$VELMORA_BUILD_DIR/opened-urls.log}
echo "run: Velmora on DISPLAY=$DISPLAY" >&2
echo "run: watch it with 'import -display $DISPLAY -window root shot.png'" \
  "or 'x11vnc -display $DISPLAY' and a VNC viewer" >&2
echo "run: links the client hands to the system's browser go to $VELMORA_URL_RECORD" >&2
cd "$VELMORA_BUILD_DIR/bin"
status=0
wine Velmora.exe "$@" || status=$?
echo "run: Velmora exited with $status" >&2
exit "$status"
