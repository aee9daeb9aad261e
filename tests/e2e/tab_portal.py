"""A portal for the tests only: the demo portal with a fixture page in place of its game page, each
trying one thing a browser tab gives a game (the keyboard, full screen, pointer lock, the page
hidden, its sound, where it runs, the clipboard). Every fixture reports what it sees to the
portal's event log, so the tests read the page's side without any DevTools of their own.

The login page still sends the player to the game address with its marker, so the client opens
its game window as usual and the fixture is what loads there. What the players' demo portal serves
stays untouched.
"""

from urllib.parse import urlsplit

from portal_server import EVENTS_PATH, GAME_PATH, LOGIN_PATH, PortalHandler, PortalServer

# Where a fixture's frame of another site loads: the portal itself, by a name of its own.
FRAME_PATH = "/zivorod/vlmr/frame/"
# That name: a site of its own, and a secure one (a loopback name), which some of what a tab gives
# (the clipboard, the browser's client hints) is only for.
OTHER_SITE = "tab.localhost"

# What every fixture has: report(type, fields) posts to the event log.
_REPORT = f"""
  const report = (type, fields = {{}}) => fetch("{EVENTS_PATH}", {{
    method: "POST", keepalive: true, body: JSON.stringify(Object.assign({{type}}, fields))}});
"""


def fixture_page(body: str, script: str, title: str = "Velmora | fixture") -> bytes:
    """A game page of the portal's look with a "Velmora |" title, so that the harness recognises
    it, filling the page; `script` runs with report() at hand."""
    return f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>{title}</title>
<link rel="stylesheet" href="/zivorod/vlmr/static/portal.css"></head>
<body><h1 style="margin:40px;color:#e8c25a">A fixture of the tests</h1>{body}
<script>{_REPORT}{script}</script></body></html>""".encode("utf-8")


class TabHandler(PortalHandler):
    def do_GET(self):
        url = urlsplit(self.path)
        on_other_site = self.headers.get("Host", "").startswith(OTHER_SITE)
        if url.path == GAME_PATH and self.server.secure and not on_other_site:
            # A secure document: the portal itself, by its other, loopback name.
            self.send_response(302)
            self.send_header("Location", f"{self.server.other_site_url(GAME_PATH)}?{url.query}")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif url.path == GAME_PATH:
            self._page("game", self.server.game_page)
        elif url.path == FRAME_PATH and self.server.frame_page:
            self._page("frame", self.server.frame_page)
        elif url.path == LOGIN_PATH and self.server.login_page:
            self._page("login", self.server.login_page)
        else:
            super().do_GET()

    def _page(self, name: str, body: bytes) -> None:
        # What the browser says of itself comes with each page's request.
        self.server.events.add({"type": "request", "page": name, "path": self.path,
                                "agent": self.headers.get("User-Agent", ""),
                                "hints": self.headers.get("Sec-CH-UA", "")})
        self._send(200, "text/html; charset=utf-8", body)


class TabPortal(PortalServer):
    """The demo portal on a free loopback port, serving game_page as its game page (on
    OTHER_SITE when `secure`), frame_page (when given) at FRAME_PATH, and login_page (when given)
    as its login page."""

    other_hosts = (OTHER_SITE,)

    def __init__(self, game_page: bytes, frame_page: bytes = b"", login_page: bytes = b"",
                 secure: bool = False):
        super().__init__(0, handler=TabHandler)
        self.game_page = game_page
        self.frame_page = frame_page
        self.login_page = login_page
        self.secure = secure

    @staticmethod
    def other_site_url(path: str) -> str:
        """`path` on the portal by OTHER_SITE."""
        return f"http://{OTHER_SITE}{path}"
