"""Real X input for the click figures, as a mouse gives it: XTest through the
X libraries that xdotool itself uses, from this process, so that no program's
start-up lies between the click and its time stamp."""

import ctypes
import time

_x11 = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]


class Mouse:
    def __init__(self):
        self._display = _x11.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("no X display for the bench's clicks")

    def move(self, x: int, y: int) -> None:
        _xtst.XTestFakeMotionEvent(self._display, -1, x, y, 0)
        _x11.XSync(self._display, 0)

    def click(self) -> float:
        """Presses and releases the left button; the wall-clock time in ms at the press."""
        at = time.time() * 1000
        _xtst.XTestFakeButtonEvent(self._display, 1, 1, 0)
        _xtst.XTestFakeButtonEvent(self._display, 1, 0, 0)
        _x11.XFlush(self._display)
        return at

    def close(self) -> None:
        _x11.XCloseDisplay(self._display)
