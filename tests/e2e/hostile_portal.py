"""A portal for the tests only: the demo portal, with a hostile page in place of its game page.

The login page still sends the player to the game address with its marker, so the client opens
its game window as usual, and the hostile page is what loads there. What the players' demo portal
serves stays untouched.
"""

import sys
from urllib.parse import urlsplit

from portal_server import EVENTS_PATH, GAME_PATH, PortalHandler, PortalServer

# Where the marker storm sends its iframe; the portal counts these as "storm" requests.
STORM_PATH = "/zivorod/vlmr/storm/"


def _portal_page(script: str) -> bytes:
    # The portal's look and a "Velmora |" title, so that the harness recognises the game page.
    return f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Velmora | hostile</title>
<link rel="stylesheet" href="/zivorod/vlmr/static/portal.css"></head>
<body><h1 style="margin:40px;color:#e8c25a">A hostile game page</h1>
<p style="margin:40px">It does what no game should.</p>
<script>{script}</script></body></html>""".encode("utf-8")


# An iframe sent to a marker address every 20 ms, for as long as the page lives. Each new address
# cancels the last, so only a few of these loads reach the portal, the fewer the busier the
# machine: the page tells the portal how many it has sent, every 25.
MARKER_STORM = _portal_page(f"""
  const frame = document.body.appendChild(document.createElement("iframe"));
  let sent = 0;
  setInterval(() => {{
    frame.src = "{STORM_PATH}?client=2&n=" + ++sent;
    if (sent % 25 === 0) navigator.sendBeacon("{EVENTS_PATH}", JSON.stringify({{type: "storm", sent}}));
  }}, 20);
""")

# From a click on, an alert and at once the next. A click, not a timer: a page blocked in its
# dialogs paints nothing more, and the harness must first see the page painted.
ALERT_LOOP = _portal_page("""
  onclick = () => { for (;;) alert("Daily bonus!"); };
""")

# Asks before it is left, as a game with unsaved state does, once the player has touched it (a
# browser lets only such a page ask). The click shows in the title.
ASKS_BEFORE_LEAVING = _portal_page("""
  onclick = () => { document.title = "Velmora | touched"; };
  onbeforeunload = (event) => { event.preventDefault(); event.returnValue = ""; };
""")

# Never answers when it is left: its handler runs forever.
HANGS_WHEN_LEFT = _portal_page("""
  onclick = () => { document.title = "Velmora | touched"; };
  onbeforeunload = () => { for (;;) {} };
""")

_STORM_TARGET = b"<!doctype html><title>storm</title><p>marker"


class HostileHandler(PortalHandler):
    def do_GET(self):
        path = urlsplit(self.path).path
        if path == GAME_PATH:
            self._page("game", self.server.game_page)
        elif path == STORM_PATH:
            self._page("storm", _STORM_TARGET)
        else:
            super().do_GET()


class HostilePortal(PortalServer):
    """The demo portal on a free loopback port, serving game_page as its game page."""

    def __init__(self, game_page: bytes):
        super().__init__(0, handler=HostileHandler)
        self.game_page = game_page

    def handle_error(self, request, client_address):
        # The storm abandons its iframe's loads mid-answer, many times a second.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)
