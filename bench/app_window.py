"""The browser's own app window (`chromium --app=URL`, software rendering) on a
page of the demo portal: what a player would otherwise use, measured beside the
client on the same page, at the same size, on the same desktop."""

import os
import shutil
import signal
import subprocess
import tempfile

import e2e_session as e2e
from e2e_session import layout

import process_tree

BROWSER = os.environ.get("VELMORA_BROWSER", "/usr/bin/chromium")
FRAME_CODE_BOX = layout.FRAME_CODE_BITS * layout.FRAME_CODE_CELL + 8  # the code's black frame


class AppWindow:
    """One app window on `url` with a fresh profile; `size` is the page's (w, h), or None for
    full screen. The window's own frame is measured and made up for, so that the page gets
    exactly `size`."""

    def __init__(self, portal, path: str, size=None):
        self.portal, self.path, self.size = portal, path, size
        self.url = f"http://{portal.host}{path}"
        self.profile = tempfile.mkdtemp(prefix="velmora-app-window-")
        self.process = None

    def __enter__(self):
        self.since = self.portal.event_count()
        words = [BROWSER, f"--app={self.url}", f"--user-data-dir={self.profile}",
                 "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                 "--password-store=basic", "--window-position=0,0", *self.portal.switches()]
        if os.geteuid() == 0:
            words.append("--no-sandbox")
        words.append("--kiosk" if self.size is None
                     else f"--window-size={self.size[0]},{self.size[1]}")
        self.process = subprocess.Popen(words, start_new_session=True, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=30)
        shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def tree(self) -> process_tree.Tree:
        return process_tree.Tree([self.process.pid], {})

    def page_view(self, timeout: float = 30):
        """The page's size as the game page last reported it."""
        rate = e2e.wait_until(lambda: [e for e in self.portal.events(self.since)
                                       if e["type"] == "rate"], "the app window's game page",
                              timeout)
        return tuple(rate[-1]["view"])

    def fit_game_page(self) -> tuple:
        """Sizes the window so that the game page gets `size`; returns the page's size."""
        view = self.page_view()
        if self.size is None or view == tuple(self.size):
            return view
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(self.process.pid)], capture_output=True, text=True,
                                timeout=30).stdout.split()[0]
        outer = (2 * self.size[0] - view[0], 2 * self.size[1] - view[1])
        self.since = self.portal.event_count()
        e2e.xdotool("windowsize", window, str(outer[0]), str(outer[1]))
        return e2e.wait_until(lambda: self.page_view() == tuple(self.size) and self.size,
                              "the app window's page at its size")


def frame_code_on_screen() -> tuple:
    """Where the game page's frame code shows on the screen (the first black frame of its size
    with something else on both sides), found in a capture of the whole screen."""
    size = e2e.probe().screen["size"]
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=60, check=True).stdout
    run = b"\0" * (FRAME_CODE_BOX * 3)

    def black(x, y):
        offset = (y * size[0] + x) * 3
        return raw[offset:offset + 3] == b"\0\0\0"

    at = raw.find(run)
    while at >= 0:
        y, x = divmod(at // 3, size[0])
        if (at % 3 == 0 and 0 < x and x + FRAME_CODE_BOX < size[0] and not black(x - 1, y)
                and not black(x + FRAME_CODE_BOX, y)):
            return x + 4, y + 4
        at = raw.find(run, at + 1)
    raise AssertionError("the frame code is nowhere on the screen")


def page_origin_on_screen() -> tuple:
    left, top = frame_code_on_screen()
    return left - layout.FRAME_CODE_LEFT, top - layout.FRAME_CODE_TOP
