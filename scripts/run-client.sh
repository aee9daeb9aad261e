#!/usr/bin/env bash
# Runs the client under Wine until it exits.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-env.sh"
echo "run: Velmora on DISPLAY=$DISPLAY" >&2
cd "$VELMORA_BUILD_DIR/bin"
wine Velmora.exe "$@"
