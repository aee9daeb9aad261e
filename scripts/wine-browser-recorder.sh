#!/usr/bin/env bash
# Points Wine's browser and mail launcher (winebrowser, which the shell's
# "open" of http, https and mailto URLs reaches) at tools/url_recorder.sh in
# the current Wine prefix, so that nothing the client hands to the shell opens
# on the desktop. Source it and call velmora_record_browser_urls, or run it.
# Needs WINEPREFIX (scripts/wine-env.sh sets it).

velmora_record_browser_urls() {
  local recorder key stamp
  recorder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tools/url_recorder.sh"
  stamp="$WINEPREFIX/.velmora-url-recorder"
  # reg add costs a Wine process start; skip it when the prefix already points there.
  [ "$(cat "$stamp" 2>/dev/null)" = "$recorder" ] && return 0
  key='HKCU\Software\Wine\WineBrowser'
  wine reg add "$key" /v Browsers /t REG_SZ /d "$recorder" /f >/dev/null 2>&1 &&
    wine reg add "$key" /v Mailers /t REG_SZ /d "$recorder" /f >/dev/null 2>&1 &&
    printf '%s\n' "$recorder" >"$stamp"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
  velmora_record_browser_urls
fi
