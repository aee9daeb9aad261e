"""A portal for the tests only, with sign-in as real portals have it.

The player signs in with a typed account and password and gets a session cookie; a signed-in
player who opens the login page is sent on (302) to the game address; the game page has a log-out
link that ends the session and sends the player to the login page. A portal made `remembered`
treats the first visit as a remembered device: it is signed in at once. A status link fails with
no answer, for the client's error page. What the players' demo portal serves stays untouched.
"""

import secrets
from http import HTTPStatus
from urllib.parse import parse_qs, urlsplit

from layout import LOGIN, Box
from portal_server import GAME_PATH, LOGIN_PATH, PortalHandler, PortalServer

GAME_ADDRESS = GAME_PATH + "?client=2"
SIGN_IN_PATH = "/zivorod/vlmr/signin"
LOG_OUT_PATH = "/zivorod/vlmr/logout/"
# Answered by closing the connection: the browser fails it (ERR_EMPTY_RESPONSE).
STATUS_PATH = "/zivorod/vlmr/status/"
COOKIE = "velmora_session"
ACCOUNT, PASSWORD = "nightowl", "moonlit-42"

# Where the game page puts its log-out link; the login page's controls are the demo's.
LOG_OUT = Box(16, 16, 120, 32)
STATUS = LOGIN["broken"]


def _page(title: str, body: str) -> bytes:
    # The portal's look, so that the harness recognises its pages.
    return f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>{title}</title>
<link rel="stylesheet" href="/zivorod/vlmr/static/portal.css"></head>
<body><div class="placed brand">VELMORA</div>{body}</body></html>""".encode("utf-8")


LOGIN_PAGE = _page("Velmora - Sign in", f"""
<form method="post" action="{SIGN_IN_PATH}">
  <input class="placed" name="account" placeholder="Account" style="{LOGIN['account'].css()}">
  <input class="placed" name="password" type="password" placeholder="Password"
         style="{LOGIN['password'].css()}">
  <button class="placed" type="submit" style="{LOGIN['login'].css()}">Sign in</button>
</form>
<a class="placed" href="{STATUS_PATH}" style="{STATUS.css()}">Server status</a>""")

GAME_PAGE = _page("Velmora | signed in", f"""
<a class="placed" href="{LOG_OUT_PATH}" style="{LOG_OUT.css()}">Log out</a>
<p style="margin:160px 40px;color:#e8c25a">The night realm, for signed-in players.</p>""")


class SessionHandler(PortalHandler):
    def do_GET(self):
        path = urlsplit(self.path).path
        if path == LOGIN_PATH:
            self._login_page()
        elif path == GAME_PATH:
            self._game_page()
        elif path == LOG_OUT_PATH:
            self._log_out()
        elif path == STATUS_PATH:
            self.server.events.add({"type": "request", "page": "status", "path": self.path})
            self.close_connection = True
        else:
            super().do_GET()

    def do_POST(self):
        if urlsplit(self.path).path != SIGN_IN_PATH:
            super().do_POST()
            return
        length = int(self.headers.get("Content-Length") or 0)
        form = parse_qs(self.rfile.read(min(length, 4096)).decode("utf-8", "replace"))
        if form.get("account") == [ACCOUNT] and form.get("password") == [PASSWORD]:
            self._redirect_signed_in(GAME_ADDRESS)
        else:
            self._redirect(LOGIN_PATH)

    def _signed_in(self) -> bool:
        for part in (self.headers.get("Cookie") or "").split(";"):
            name, _, value = part.strip().partition("=")
            if name == COOKIE and value in self.server.sessions:
                return True
        return False

    def _login_page(self):
        self.server.events.add({"type": "request", "page": "login", "path": self.path})
        if self._signed_in():
            self._redirect(GAME_ADDRESS)
        elif self.server.remembered:
            self._redirect_signed_in(GAME_ADDRESS)
        else:
            self._send(HTTPStatus.OK, "text/html; charset=utf-8", LOGIN_PAGE)

    def _game_page(self):
        if self._signed_in():
            self._page("game", GAME_PAGE)
        else:
            self._redirect(LOGIN_PATH)

    def _log_out(self):
        self.server.sessions.clear()
        self.server.remembered = False
        self.send_response(HTTPStatus.FOUND)
        self.send_header("Set-Cookie", f"{COOKIE}=; Max-Age=0; Path=/; HttpOnly")
        self.send_header("Location", LOGIN_PATH)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def _redirect_signed_in(self, location: str):
        token = secrets.token_hex(16)
        self.server.sessions.add(token)
        self.send_response(HTTPStatus.FOUND)
        self.send_header("Set-Cookie",
                         f"{COOKIE}={token}; Max-Age=2592000; Path=/; HttpOnly; SameSite=Lax")
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()


class SessionPortal(PortalServer):
    """The demo portal's server on a free loopback port, with sessions of its own."""

    def __init__(self, remembered: bool = False):
        super().__init__(0, handler=SessionHandler)
        self.sessions = set()
        self.remembered = remembered
