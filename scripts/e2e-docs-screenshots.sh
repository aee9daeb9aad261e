#!/usr/bin/env bash
# Turns the screenshots of the last end-to-end run (VELMORA_BUILD_DIR/e2e-shots)
# into the pictures in docs/ that the README shows: the black of the empty
# Xvfb screen trimmed away, scaled to 960 pixels wide.
# Run the e2e tests first: make test, or scripts/run-tests.sh -L e2e.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shots=${VELMORA_BUILD_DIR:-$root/build}/e2e-shots

declare -A pictures=(
  [login_screen]=e2e_login
  [game_window]=e2e_game
  [error_page]=e2e_error_page
  [full_screen]=e2e_full_screen
)
for shot in "${!pictures[@]}"; do
  source_png=$shots/$shot.png
  if [ ! -f "$source_png" ]; then
    echo "e2e-docs-screenshots: no $source_png; run the e2e tests first" >&2
    exit 1
  fi
  convert "$source_png" -bordercolor black -border 1 -trim +repage -resize '960x>' \
    -strip -define png:compression-level=9 "$root/docs/${pictures[$shot]}.png"
  echo "docs/${pictures[$shot]}.png"
done
