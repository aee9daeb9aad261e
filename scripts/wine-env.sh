# Sourced: points Wine at the build folder's private prefix and creates it once.
# VELMORA_BUILD_DIR selects the build folder (default: build/ in the repo);
# VELMORA_WINEPREFIX another prefix in it, for a run on a desktop of its own. With VELMORA_WINE_DPI
# set, a prefix of its own whose screens are at that DPI (Wine's LogPixels), for the tests that
# run the program at 150 and 200 % (scripts/run-at-dpi.sh).
velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export VELMORA_BUILD_DIR=${VELMORA_BUILD_DIR:-$velmora_root/build}
export WINEPREFIX=${VELMORA_WINEPREFIX:-$VELMORA_BUILD_DIR/wineprefix${VELMORA_WINE_DPI:+-dpi$VELMORA_WINE_DPI}}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# Without these overrides the first boot of a prefix asks to install Mono and Gecko, and the
# installer's shortcuts would land in the host's own menus.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}

if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
  mkdir -p "$VELMORA_BUILD_DIR"
  # Another process may be creating the prefix at the same moment (parallel tests).
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
      wineboot -i >/dev/null 2>&1 || true
      if [ -n "${VELMORA_WINE_DPI:-}" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
          /d "$VELMORA_WINE_DPI" /f >/dev/null 2>&1
      fi
      wineserver -w
      touch "$WINEPREFIX/.velmora-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# Debian's Wine does not look in its own font folder: without these links the
# prefix has neither Tahoma nor the Marlett caption glyphs.
if [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ] && [ -d /usr/share/wine/fonts ]; then
  ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
