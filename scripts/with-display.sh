#!/usr/bin/env bash
# Runs a command on the current X display, or on a private Xvfb with metacity
# as its window manager, both started and stopped around it, when there is
# none: every real desktop has a window manager, and Wine behaves differently
# without one (it waits on each hide of a top-level window it manages).
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi

screen=${VELMORA_XVFB_SCREEN:-1920x1080x24}
display_file="${TMPDIR:-/tmp}/velmora-xvfb.$$"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
wm=""
stop() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; fi
  kill $xvfb 2>/dev/null
  wait $xvfb 2>/dev/null
  rm -f "$display_file"
  if [ -n "${wm_settings:-}" ]; then rm -rf "$wm_settings"; fi
}
trap stop EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$display_file")"

# No compositing: frames and screen captures come straight from the X server.
# A frameless window maximised to the whole screen stays maximised: metacity
# would otherwise make it full screen, which a desktop with a panel never sees.
# Alt+F4 is left to the program, as on Windows, where no window manager takes
# it: metacity reads its key bindings from a settings file of its own here.
wm_settings=$(mktemp -d "${TMPDIR:-/tmp}/velmora-wm.XXXXXX")
mkdir -p "$wm_settings/glib-2.0/settings"
printf '[org/gnome/desktop/wm/keybindings]\nclose=@as []\n' >"$wm_settings/glib-2.0/settings/keyfile"
GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$wm_settings" \
  metacity --sm-disable --no-composite --no-force-fullscreen >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has claimed the root window (the EWMH check window).
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { echo "with-display: metacity did not start" >&2; exit 1; }
  sleep 0.05
done
echo "with-display: Xvfb on $DISPLAY ($screen) with metacity" >&2
"$@"
