"""Routes of the demo portal, checked over real loopback HTTP."""

import json
import sys
import threading
import unittest
from html.parser import HTMLParser
from http.client import HTTPConnection
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import layout  # noqa: E402
from portal_server import MAX_EVENT_BYTES, PortalServer  # noqa: E402


class ElementCollector(HTMLParser):
    """Collects (tag, attributes) of every start tag and the page title."""

    def __init__(self):
        super().__init__()
        self.elements = []
        self.title = ""
        self._in_title = False

    def handle_starttag(self, tag, attrs):
        self.elements.append((tag, dict(attrs)))
        self._in_title = tag == "title"

    def handle_endtag(self, tag):
        self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data

    def by_id(self, element_id):
        return next(attrs for tag, attrs in self.elements if attrs.get("id") == element_id)

    def tags(self, name):
        return [attrs for tag, attrs in self.elements if tag == name]


class PortalTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PortalServer(0)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def request(self, method, path, body=None, headers=None):
        connection = HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def parse(self, path):
        status, headers, body = self.request("GET", path)
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        page = ElementCollector()
        page.feed(body.decode("utf-8"))
        return page

    def events(self, since=0):
        status, _, body = self.request("GET", f"/zivorod/vlmr/events?since={since}")
        self.assertEqual(status, 200)
        return json.loads(body)

    def test_login_page_offers_the_road_into_the_game(self):
        page = self.parse("/zivorod/vlmr/login/")
        self.assertEqual(page.title, "Velmora - Login")
        form = page.tags("form")[0]
        self.assertEqual((form["action"], form["method"]), ("/zivorod/vlmr/game/", "get"))
        # Submitting the form puts name=value of the select into the URL: the marker.
        select = page.by_id("server")
        values = [attrs["value"] for attrs in page.tags("option")]
        markers = [f"{select['name']}={value}" for value in values]
        self.assertEqual(markers, ["client=2", "client=3"])
        # Credentials carry no name, so they never reach the game URL.
        for field in ("account", "password"):
            self.assertNotIn("name", page.by_id(field))
        self.assertEqual(page.by_id("password")["type"], "password")
        register = page.by_id("register")
        self.assertEqual((register["href"], register["target"]), (layout.REGISTER_URL, "_blank"))
        self.assertEqual(page.by_id("broken")["href"], layout.UNREACHABLE_URL)

    def test_every_placed_control_fits_where_the_tests_click(self):
        cases = [("/zivorod/vlmr/login/", layout.LOGIN, layout.LOGIN_VIEW),
                 ("/zivorod/vlmr/game/?client=2", layout.GAME, (1437, 866))]
        for path, boxes, (width, height) in cases:
            page = self.parse(path)
            for name, box in boxes.items():
                with self.subTest(path=path, control=name):
                    self.assertEqual(page.by_id(name)["style"], box.css())
                    self.assertLessEqual(box.left + box.width, width)
                    self.assertLessEqual(box.top + box.height, height)

    def test_game_page_has_its_interactive_pieces(self):
        page = self.parse("/zivorod/vlmr/game/?client=3")
        self.assertEqual(page.by_id("view"), {"id": "view"})
        self.assertEqual(page.by_id("chat")["placeholder"], "Say something and press Enter")
        self.assertEqual(page.by_id("quality")["id"], "quality")
        scripts = [attrs["src"] for attrs in page.tags("script") if "src" in attrs]
        self.assertEqual(scripts, ["/zivorod/vlmr/static/game.js"])
        status, headers, body = self.request("GET", scripts[0])
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/javascript"))
        for piece in (b"requestAnimationFrame", b"window.open", b"alert(", b"compositionend"):
            self.assertIn(piece, body)

    def test_paths_outside_the_portal_are_not_found(self):
        cases = ["/zivorod/vlmr/static/../portal_server.py",
                 "/zivorod/vlmr/static/%2e%2e/layout.py",
                 "/zivorod/vlmr/static/",
                 "/zivorod/vlmr/static/missing.css",
                 "/zivorod/vlmr/login",
                 "/etc/passwd"]
        for path in cases:
            with self.subTest(path=path):
                self.assertEqual(self.request("GET", path)[0], 404)

    def test_root_redirects_to_the_login_page(self):
        status, headers, _ = self.request("GET", "/")
        self.assertEqual((status, headers["Location"]), (302, "/zivorod/vlmr/login/"))

    def test_pages_are_never_cached(self):
        for path in ("/zivorod/vlmr/login/", "/zivorod/vlmr/static/portal.css"):
            with self.subTest(path=path):
                self.assertEqual(self.request("GET", path)[1]["Cache-Control"], "no-store")

    def test_events_come_back_in_order_with_page_requests(self):
        start = len(self.events())
        self.request("GET", "/zivorod/vlmr/login/")
        event = {"type": "chat", "text": "hello <world> & ünïcode"}
        status, _, _ = self.request("POST", "/zivorod/vlmr/events", json.dumps(event).encode(),
                                    {"Content-Type": "application/json"})
        self.assertEqual(status, 204)
        got = self.events(start)
        self.assertEqual([(e["type"], e["seq"]) for e in got],
                         [("request", start), ("chat", start + 1)])
        self.assertEqual(got[0]["page"], "login")
        self.assertEqual(got[1]["text"], event["text"])
        self.assertEqual(self.events(start + 1), got[1:])

    def test_malformed_events_are_refused_and_not_logged(self):
        cases = [(b"not json", 400), (b"[1, 2]", 400), (b'{"text": "no type"}', 400),
                 (b'{"type": 7}', 400), (b'{"type": "x", "pad": "' + b"a" * MAX_EVENT_BYTES + b'"}', 413)]
        before = len(self.events())
        for body, expected in cases:
            with self.subTest(body=body[:20]):
                self.assertEqual(self.request("POST", "/zivorod/vlmr/events", body)[0], expected)
        self.assertEqual(len(self.events()), before)
        for query in ("since=-1", "since=abc"):
            with self.subTest(query=query):
                self.assertEqual(self.request("GET", f"/zivorod/vlmr/events?{query}")[0], 400)

    def test_posting_anywhere_else_is_not_found(self):
        self.assertEqual(self.request("POST", "/zivorod/vlmr/login/", b"{}")[0], 404)


if __name__ == "__main__":
    unittest.main()
