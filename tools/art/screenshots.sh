#!/usr/bin/env bash
# Takes the README's screenshots: each skin opened by the toolkit's skin_preview under Wine, on
# a private Xvfb (so nothing else on a desktop gets into the picture), cropped to its window and
# written to docs/. Needs a build that has tools/skin_preview and the skins copied, e.g.
#   make build BUILD_DIR=build-art && VELMORA_BUILD_DIR=$PWD/build-art tools/art/screenshots.sh
# With a DPI (tools/art/screenshots.sh 144) the skins are shot as on a screen at that DPI, in the
# build's Wine prefix for it (scripts/wine-env.sh), into docs/*_<DPI>dpi.png.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
dpi=${1:-96}

# Run on an Xvfb of our own: a real desktop would put its other windows in the picture. Large
# enough for the game window at 200 %.
if [ -z "${VELMORA_SCREENSHOT_DISPLAY:-}" ]; then
  export VELMORA_SCREENSHOT_DISPLAY=1 VELMORA_XVFB_SCREEN=1920x1080x24
  [ "$dpi" -gt 96 ] && export VELMORA_XVFB_SCREEN=3840x2160x24 VELMORA_WINE_DPI=$dpi
  exec env -u DISPLAY "$repo/scripts/with-display.sh" "$0" "$@"
fi
suffix=""
[ "$dpi" -gt 96 ] && suffix=_${dpi}dpi

source "$repo/scripts/wine-env.sh"
bin=$VELMORA_BUILD_DIR/bin
for need in "$bin/skin_preview.exe" "$bin/skin/FormLogin.xml"; do
  [ -e "$need" ] || { echo "screenshots: $need is missing; build first" >&2; exit 1; }
done
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done

wineserver -p  # one server for all the shots; each preview then starts quickly
trap 'wineserver -k 2>/dev/null || true' EXIT

# The preview's window whose size is WIDTHxHEIGHT, waited for up to 20 s.
find_window() {
  local size=$1 id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --class skin_preview 2>/dev/null); do
      local WIDTH="" HEIGHT=""
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      if [ "${WIDTH}x${HEIGHT}" = "$size" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# shoot SKIN OUTPUT: preview SKIN, crop its window out of the screen, close the preview.
shoot() {
  local skin=$1 output=$2
  local size
  # The skin's size in 96-DPI units, as the window has it at this DPI (halves rounded up).
  size=$(grep -o -m1 '<Window size="[0-9]*,[0-9]*"' "$bin/skin/$skin" | grep -o '[0-9,]*' |
    awk -F, -v dpi="$dpi" '{ printf "%dx%d", int(($1 * dpi + 48) / 96), int(($2 * dpi + 48) / 96) }')
  (cd "$bin" && exec wine skin_preview.exe "$(winepath -w "$bin/skin")\\" "$skin" >/dev/null 2>&1) &
  local preview=$!
  local window
  if ! window=$(find_window "$size"); then
    echo "screenshots: no $size window for $skin" >&2
    kill "$preview" 2>/dev/null || true
    return 1
  fi
  # Move the mouse out of the way, and give the window time to paint.
  xdotool mousemove 0 "$(($(xdotool getdisplaygeometry | cut -d' ' -f2) - 1))"
  sleep 1.5
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root "$bin/screen.png"
  convert "$bin/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
    -define png:exclude-chunks=date,time "$output"
  rm -f "$bin/screen.png"
  kill "$preview" 2>/dev/null || true
  wait "$preview" 2>/dev/null || true
  echo "screenshots: $output (${WIDTH}x${HEIGHT})"
}

docs=$repo/docs
mkdir -p "$docs"
shoot FormLogin.xml "$docs/login$suffix.png"
shoot FormLoginBrowser.xml "$docs/login_browser$suffix.png"
shoot FormGame.xml "$docs/game$suffix.png"
shoot FormFullScreen.xml "$docs/fullscreen_bar$suffix.png"
