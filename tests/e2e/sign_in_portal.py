"""A portal for the tests only: the demo portal whose login page signs the player in for a month.

Each load of the login page sets a persistent httpOnly cookie with a fresh value (as a portal's
"remember me" does), and the portal notes the cookie each login page request came with, which no
page script could read. What the players' demo portal serves stays untouched.
"""

import secrets
from http.cookies import SimpleCookie
from urllib.parse import urlsplit

from portal_server import LOGIN_PATH, PortalHandler, PortalServer

COOKIE = "velmora_remember"
MONTH_S = 30 * 24 * 3600


class SignInHandler(PortalHandler):
    def do_GET(self):
        self._set_cookie = None
        if urlsplit(self.path).path == LOGIN_PATH:
            cookie = SimpleCookie(self.headers.get("Cookie", ""))
            sent = cookie[COOKIE].value if COOKIE in cookie else None
            # Fresh each time: no value an earlier run left in the profile can pass for it.
            self._set_cookie = secrets.token_hex(8)
            self.server.events.add({"type": "sign-in", "sent": sent, "set": self._set_cookie})
        super().do_GET()

    def end_headers(self):
        if getattr(self, "_set_cookie", None):
            self.send_header("Set-Cookie", f"{COOKIE}={self._set_cookie}; Max-Age={MONTH_S}; "
                                           "Path=/; HttpOnly; SameSite=Lax")
        super().end_headers()


class SignInPortal(PortalServer):
    """The demo portal on a free loopback port, signing the player in on its login page."""

    def __init__(self):
        super().__init__(0, handler=SignInHandler)

    def sign_ins(self) -> list:
        return [e for e in self.events.since(0) if e["type"] == "sign-in"]
