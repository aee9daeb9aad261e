# Sourced: starts and stops the demo portal (tools/demo_portal) for the client.
# velmora_start_demo_portal exports VELMORA_BROWSER_ARGS so that the engine
# reaches the portal under the client's own portal host, and
# VELMORA_PORTAL_PORT; velmora_stop_demo_portal ends it.

velmora_start_demo_portal() {
  local root host state
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  host=$(sed -n 's/^VELMORA_PORTAL_HOST:[A-Z]*=//p' "$VELMORA_BUILD_DIR/CMakeCache.txt" 2>/dev/null)
  state=$(mktemp -d "${TMPDIR:-/tmp}/velmora-portal.XXXXXX")
  VELMORA_PORTAL_STATE=$state
  PYTHONDONTWRITEBYTECODE=1 python3 "$root/tools/demo_portal/demo_portal.py" 0 \
    --host "${host:-www.velmora.example}" --port-file "$state/port" \
    --switches-file "$state/switches" >"$state/portal.log" 2>&1 &
  VELMORA_PORTAL_PID=$!
  for _ in $(seq 100); do
    [ -s "$state/port" ] && break
    kill -0 "$VELMORA_PORTAL_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$state/port" ]; then
    echo "demo portal did not start:" >&2
    cat "$state/portal.log" >&2
    return 1
  fi
  export VELMORA_PORTAL_PORT VELMORA_BROWSER_ARGS
  VELMORA_PORTAL_PORT=$(cat "$state/port")
  VELMORA_BROWSER_ARGS=$(cat "$state/switches")
  echo "demo portal: http://127.0.0.1:$VELMORA_PORTAL_PORT/ serves ${host:-www.velmora.example}" >&2
}

velmora_stop_demo_portal() {
  if [ -n "${VELMORA_PORTAL_PID:-}" ]; then
    kill "$VELMORA_PORTAL_PID" 2>/dev/null
    wait "$VELMORA_PORTAL_PID" 2>/dev/null
    VELMORA_PORTAL_PID=
  fi
  [ -n "${VELMORA_PORTAL_STATE:-}" ] && rm -rf "$VELMORA_PORTAL_STATE"
  VELMORA_PORTAL_STATE=
  return 0
}
