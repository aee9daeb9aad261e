#!/usr/bin/env bash
# Stands in for the desktop's web browser and mail program while the client
# runs under Wine for tests and demos: it records what it was asked to open
# and opens nothing. One line per call: the time in seconds, a tab, the
# arguments. The file is $VELMORA_URL_RECORD, or velmora-urls.log in the Wine
# prefix when that is not set (Wine's own processes may not pass it on).
set -u
record=${VELMORA_URL_RECORD:-${WINEPREFIX:-$HOME/.wine}/velmora-urls.log}
printf '%s\t%s\n' "$(date +%s.%N)" "$*" >>"$record"
exit 0
