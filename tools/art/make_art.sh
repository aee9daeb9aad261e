#!/usr/bin/env bash
# Draws every image of the program from the SVG sources in skin/src and res/src: the skin images
# (skin/*.png, each with its double-size variant skin/*@2x.png for screens above 100 %), the
# application icon (res/velmora.ico) and the installer's header image
# (packaging/installer_header.bmp). The outputs are committed, so a build
# never runs this; run it again after changing a source, and commit what it writes.
#
# librsvg draws and ImageMagick packs: ImageMagick 6's own SVG reader paints gradients black, so
# rsvg-convert (Debian: librsvg2-bin) renders and convert strips, recolours states and builds
# the .ico. The output is byte-for-byte repeatable with the same tool versions and fonts.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
skin_src=$repo/skin/src
res_src=$repo/res/src

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || {
    echo "make_art: $tool is missing (Debian packages librsvg2-bin, imagemagick)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Idle, hot and pushed colours. Sources are drawn in the idle colours; a state is the same
# drawing with its colours swapped, so every state of a button stays one source.
readonly GLYPH_IDLE=BDB6DD GLYPH_HOT=F2CF83 GLYPH_CLOSE_HOT=FFFFFF
readonly GOLD_IDLE=D9AE5F GOLD_HOT=FFD98A GOLD_PUSHED=B8904A
readonly TAB_TOP_IDLE=1B1F45 TAB_TOP_HOT=282D5E TAB_TOP_PUSHED=12152F
readonly TAB_BOTTOM_IDLE=12152F TAB_BOTTOM_HOT=1B1F45 TAB_BOTTOM_PUSHED=0C0E21

# render SOURCE OUTPUT [SIZE] [FROM=TO ...]: one PNG from one SVG, SIZE pixels square when
# given and not empty (else the source's own size; ZOOM times it when ZOOM is set), with the
# colours FROM (RRGGBB) swapped for TO all at once: each FROM becomes a placeholder first, so one
# swap never feeds another.
render() {
  local source=$1 output=$2 size=${3:-}
  shift $(($# < 3 ? $# : 3))
  local to_placeholder=() to_colour=() pair n=0
  for pair in "$@"; do
    to_placeholder+=(-e "s/#${pair%=*}/@swap$n@/gI")
    to_colour+=(-e "s/@swap$n@/#${pair#*=}/g")
    n=$((n + 1))
  done
  local svg=$work/source.svg
  if [ $n -gt 0 ]; then
    sed "${to_placeholder[@]}" "$source" | sed "${to_colour[@]}" >"$svg"
  else
    cp "$source" "$svg"
  fi
  local size_args=()
  [ -n "${ZOOM:-}" ] && size_args=(-z "$ZOOM")
  [ -n "$size" ] && size_args=(-w "$((size * ${ZOOM:-1}))" -h "$((size * ${ZOOM:-1}))")
  rsvg-convert "${size_args[@]}" "$svg" -o "$work/raw.png"
  # No dates or text chunks: a source that did not change gives the same file.
  convert "$work/raw.png" -strip -define png:exclude-chunks=date,time "$output"
}

skin=$repo/skin
# skin_image SOURCE NAME [SIZE] [FROM=TO ...]: skin/NAME.png as render draws it, and beside it
# skin/NAME@2x.png, the same drawing at twice the size, which the toolkit takes above 96 DPI.
skin_image() {
  local source=$1 name=$2
  shift 2
  render "$source" "$skin/$name.png" "$@"
  ZOOM=2 render "$source" "$skin/$name@2x.png" "$@"
}

skin_image "$skin_src/login_bg.svg" login_bg
skin_image "$skin_src/game_caption.svg" game_caption
skin_image "$res_src/velmora_emblem_small.svg" emblem_18 18

# Caption buttons: each glyph idle and hot; close turns white on its red hot colour.
for glyph in bosskey fullscreen minimise maximise restore close; do
  hot=$GLYPH_HOT
  [ "$glyph" = close ] && hot=$GLYPH_CLOSE_HOT
  skin_image "$skin_src/glyph_$glyph.svg" "btn_$glyph"
  skin_image "$skin_src/glyph_$glyph.svg" "btn_${glyph}_hot" "" "$GLYPH_IDLE=$hot"
done

bar=$skin_src/fullscreen_bar.svg
skin_image "$bar" fullscreen_bar
skin_image "$bar" fullscreen_bar_hot "" \
  "$GOLD_IDLE=$GOLD_HOT" "$TAB_BOTTOM_IDLE=$TAB_BOTTOM_HOT" "$TAB_TOP_IDLE=$TAB_TOP_HOT"
skin_image "$bar" fullscreen_bar_pushed "" \
  "$GOLD_IDLE=$GOLD_PUSHED" "$TAB_TOP_IDLE=$TAB_TOP_PUSHED" "$TAB_BOTTOM_IDLE=$TAB_BOTTOM_PUSHED"

# The icon: the bold small drawing where a pixel is precious, the detailed one from 32 up.
icon_frames=()
for size in 16 24 32 48 64 128 256; do
  source=$res_src/velmora_emblem.svg
  [ "$size" -le 24 ] && source=$res_src/velmora_emblem_small.svg
  render "$source" "$work/icon_$size.png" "$size"
  icon_frames+=("$work/icon_$size.png")
done
convert "${icon_frames[@]}" "$repo/res/velmora.ico"

# The installer's header: the moon and its stars from the login art, at the 150 x 57 its pages
# show. NSIS takes only uncompressed bitmaps without alpha, hence 24-bit BMP3.
render "$skin_src/login_bg.svg" "$work/login_bg.png"
convert "$work/login_bg.png" -crop 300x114+755+55 +repage -resize 150x57 -strip \
  -type TrueColor "BMP3:$repo/packaging/installer_header.bmp"

echo "make_art: wrote skin/*.png and skin/*@2x.png, res/velmora.ico and packaging/installer_header.bmp"
