"""The client against a real web framework's own sign-in (django_portal.py): typed sign-in with
CSRF, a signed-in player sent on to the game by the login page, and log-out."""

import re
import socket
import subprocess
import tempfile
import unittest
from pathlib import Path

from e2e_session import (ClientRun, portal_host, press, probe, shows_error_page,
                         shows_portal_page, type_text, wait_until)
from django_portal import (ACCOUNT, ACCOUNT_FIELD, LOG_OUT_LINK, PASSWORD, PASSWORD_FIELD)
from portal_server import EventLog
from test_sessions import login_pair_shows

SYSTEM_PYTHON = "/usr/bin/python3"  # the one with Debian's python3-django
REQUEST_LINE = re.compile(r'"GET (/zivorod/vlmr/(login|game)/\S*) HTTP')


def free_port() -> int:
    with socket.socket() as probe_socket:
        probe_socket.bind(("127.0.0.1", 0))
        return probe_socket.getsockname()[1]


class DjangoPortal:
    """django_portal.py in a process of its own, with the face ClientRun expects of a portal: its
    port, and the page requests it logged, as events. A context of its own, so that the process
    ends with the test even when the client never starts."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="velmora-django-")
        self.port = free_port()
        self.events = EventLog()
        script = Path(__file__).with_name("django_portal.py")
        self._process = subprocess.Popen(
            [SYSTEM_PYTHON, str(script), portal_host(), str(self.port), self._folder.name],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self._reading = False
        try:
            wait_until(self._listening, "the Django portal to listen", timeout=30)
        except BaseException:
            self.__exit__()
            raise

    def _listening(self) -> bool:
        if self._process.poll() is not None:
            raise AssertionError("the Django portal ended: " + self._process.stderr.read())
        with socket.socket() as client:
            return client.connect_ex(("127.0.0.1", self.port)) == 0

    def serve_forever(self):
        self._reading = True
        with self._process.stderr as log:  # ends with the process
            for line in log:
                found = REQUEST_LINE.search(line)
                if found:
                    self.events.add({"type": "request", "page": found.group(2),
                                     "path": found.group(1)})

    def shutdown(self):
        if self._process.poll() is None:
            self._process.terminate()
        self._process.wait(timeout=10)

    def server_close(self):
        self._folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.shutdown()
        if not self._reading:
            self._process.stderr.close()
        self.server_close()
        return False


class RealPortalTest(unittest.TestCase):
    def test_sign_in_close_the_game_play_again_and_log_out(self):
        with DjangoPortal() as portal, ClientRun(portal=portal) as run:
            snapshot, _, pair = run.login_screen()
            browser = snapshot.browser_of(pair)
            self.assertEqual(browser["text"], "Velmora - Sign in")
            run.click_in_browser(browser, ACCOUNT_FIELD)
            type_text(ACCOUNT)
            run.click_in_browser(browser, PASSWORD_FIELD)
            type_text(PASSWORD)
            press("Return")
            _, game = run.game_screen()
            self.assertEqual(run.page_requests("game"), 1)

            # The framework sends the signed-in player on from its login page: the login
            # browser offers the game instead of opening it again.
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            _, browser = login_pair_shows(run, shows_error_page)
            self.assertEqual(run.page_requests("game"), 1)
            run.click_in_browser(browser, (300, 60))
            snapshot, game = run.game_screen(exclude=(game["hwnd"],))
            self.assertEqual(run.page_requests("game"), 2)

            run.click_in_browser(snapshot.browser_of(game), LOG_OUT_LINK)
            login_pair_shows(run, lambda b: shows_portal_page(b) and b["text"] == "Velmora - Sign in")
            self.assertFalse([w for w in probe().windows if w["hwnd"] == game["hwnd"]])


if __name__ == "__main__":
    unittest.main()
