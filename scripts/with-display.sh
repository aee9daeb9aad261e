#!/usr/bin/env bash
# Runs a command on the current X display, or on a private Xvfb started and
# stopped around it when there is none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi

screen=${VELMORA_XVFB_SCREEN:-1920x1080x24}
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"${TMPDIR:-/tmp}/velmora-xvfb.$$" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "${TMPDIR:-/tmp}/velmora-xvfb.$$"' EXIT
for _ in $(seq 100); do
  [ -s "${TMPDIR:-/tmp}/velmora-xvfb.$$" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "${TMPDIR:-/tmp}/velmora-xvfb.$$")"
echo "with-display: Xvfb on $DISPLAY ($screen)" >&2
"$@"
