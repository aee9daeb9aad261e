"""The demo portal's HTTP side: its routes and its event log.

Serves only loopback. Every thread of the server may touch the event log, so
it keeps its own lock.
"""

import json
import threading
import time
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

import pages

LOGIN_PATH = "/zivorod/vlmr/login/"
GAME_PATH = "/zivorod/vlmr/game/"
STATIC_PREFIX = "/zivorod/vlmr/static/"
EVENTS_PATH = "/zivorod/vlmr/events"

STATIC_DIR = Path(__file__).resolve().parent / "static"
STATIC_TYPES = {".css": "text/css; charset=utf-8", ".js": "text/javascript; charset=utf-8"}
MAX_EVENT_BYTES = 4096


def browser_switches(portal_host: str, port: int, *other_hosts: str) -> str:
    """The switch that points the client's engine at this portal.

    The portal's host (and any of other_hosts, sites of their own that the same
    portal serves) goes to the portal; every other name fails to resolve inside
    the browser, so nothing the pages link to leaves this machine.
    """
    rules = [f"MAP {host} 127.0.0.1:{port}" for host in (portal_host, *other_hosts)]
    return f'--host-resolver-rules="{",".join(rules)},MAP * ~NOTFOUND"'


class EventLog:
    """What the pages reported and which pages were asked for, in arrival order."""

    def __init__(self):
        self._lock = threading.Lock()
        self._events = []

    def add(self, event: dict) -> None:
        with self._lock:
            event = dict(event, seq=len(self._events), received=time.time() * 1000)
            self._events.append(event)

    def since(self, seq: int) -> list:
        with self._lock:
            return self._events[seq:]


def _static_files() -> dict:
    # Only files that exist at start-up are served; request paths never reach the file system.
    return {STATIC_PREFIX + path.name: path for path in STATIC_DIR.iterdir()
            if path.suffix in STATIC_TYPES}


class PortalHandler(BaseHTTPRequestHandler):
    server_version = "VelmoraDemoPortal/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        url = urlsplit(self.path)
        if url.path in ("", "/"):
            self._redirect(LOGIN_PATH)
        elif url.path == LOGIN_PATH:
            self._page("login", pages.login_page())
        elif url.path == GAME_PATH:
            self._page("game", pages.game_page())
        elif url.path in self.server.static_files:
            path = self.server.static_files[url.path]
            self._send(HTTPStatus.OK, STATIC_TYPES[path.suffix], path.read_bytes())
        elif url.path == EVENTS_PATH:
            self._events(url.query)
        else:
            self._send(HTTPStatus.NOT_FOUND, "text/plain; charset=utf-8", b"not found\n")

    def do_POST(self):
        if urlsplit(self.path).path != EVENTS_PATH:
            self._send(HTTPStatus.NOT_FOUND, "text/plain; charset=utf-8", b"not found\n")
            return
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_EVENT_BYTES:
            self.close_connection = True
            self._send(HTTPStatus.REQUEST_ENTITY_TOO_LARGE, "text/plain; charset=utf-8", b"")
            return
        try:
            event = json.loads(self.rfile.read(length))
        except ValueError:
            event = None
        if not isinstance(event, dict) or not isinstance(event.get("type"), str):
            self._send(HTTPStatus.BAD_REQUEST, "text/plain; charset=utf-8", b"")
            return
        self.server.events.add(event)
        self._send(HTTPStatus.NO_CONTENT, "text/plain; charset=utf-8", b"")

    def _page(self, name: str, body: bytes) -> None:
        self.server.events.add({"type": "request", "page": name, "path": self.path})
        # No caching: a reload of the login page must reach the portal.
        self._send(HTTPStatus.OK, "text/html; charset=utf-8", body)

    def _events(self, query: str) -> None:
        try:
            since = int(parse_qs(query).get("since", ["0"])[0])
        except ValueError:
            since = -1
        if since < 0:
            self._send(HTTPStatus.BAD_REQUEST, "text/plain; charset=utf-8", b"")
            return
        body = json.dumps(self.server.events.since(since)).encode("utf-8")
        self._send(HTTPStatus.OK, "application/json", body)

    def _redirect(self, location: str) -> None:
        self.send_response(HTTPStatus.FOUND)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def _send(self, status: HTTPStatus, content_type: str, body: bytes) -> None:
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


class PortalServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port: int, verbose: bool = False, handler=PortalHandler):
        super().__init__(("127.0.0.1", port), handler)
        self.events = EventLog()
        self.static_files = _static_files()
        self.verbose = verbose

    @property
    def port(self) -> int:
        return self.server_address[1]
