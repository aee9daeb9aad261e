"""Game pages that attack the client: a storm of game markers, an endless alert."""

import time
import unittest

from e2e_session import ClientRun, press, probe, run_probe, wait_until
from hostile_portal import ALERT_LOOP, MARKER_STORM, HostilePortal

QUIET = 3.0  # how long the client is watched for what must not happen


def game_windows(snapshot) -> list:
    """The login window has no browser of its own: a captioned window with one is a game window."""
    return [w for w in snapshot.windows_captioned("Velmora") if snapshot.browser_of(w)]


def markers_sent(run) -> int:
    """How many game addresses the storm page has sent its frame to, as it last told the portal."""
    return max((e["sent"] for e in run.events() if e["type"] == "storm"), default=0)


def page_dialogs() -> list:
    """The engine's page dialogs on screen ("www.velmora.example says")."""
    return [w for w in run_probe("--top-class", "#32770")
            if w["kind"] == "window" and w["visible"] and w["caption"].endswith(" says")]


class HostileGameTest(unittest.TestCase):
    def enter_game(self, run):
        snapshot, login, pair = run.login_screen()
        run.click_login_control(pair, snapshot, "login")
        snapshot, game = run.game_screen()
        return login, game, snapshot.browser_of(game)

    def assert_stays_left(self, run, login, game):
        """The game window is gone for good, and the login pair came back once, as it was."""
        snapshot, login_again, _ = run.login_screen()
        self.assertEqual(login_again["hwnd"], login["hwnd"])
        self.assertNotIn(game["hwnd"], [w["hwnd"] for w in snapshot.windows])
        loads = run.page_requests("login")
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            snapshot = probe()
            self.assertEqual(game_windows(snapshot), [], "no game window opens again")
            self.assertEqual(page_dialogs(), [], "no page dialog is left")
            self.assertTrue(snapshot.window("Velmora"), "the login window stays")
        self.assertEqual(run.page_requests("login"), loads, "the login page is not sent back again")

    def test_marker_storm_reloads_the_login_page_once_and_a_closed_game_stays_closed(self):
        with ClientRun(portal=HostilePortal(MARKER_STORM)) as run:
            login, game, _ = self.enter_game(run)
            wait_until(lambda: markers_sent(run) >= 50, "the storm to begin")
            storm = markers_sent(run)
            time.sleep(QUIET)
            # However slowly a busy machine lets the page run, the watch spans a storm.
            wait_until(lambda: markers_sent(run) - storm >= 50, "the storm to go on")
            # The first load, and one reload when the game window came; the engine may take the
            # hidden login browser through the game address a second time, which reloads it once
            # more. Never one per marker.
            self.assertIn(run.page_requests("login"), (2, 3), "markers in game reload nothing")
            self.assertEqual([w["hwnd"] for w in game_windows(probe())], [game["hwnd"]])

            run.click_skin_control(game, "FormGame.xml", "closebtn")
            self.assert_stays_left(run, login, game)
            storm = run.page_requests("storm")
            time.sleep(1.0)
            self.assertEqual(run.page_requests("storm"), storm, "the game browser is gone")

    def close_during_an_endless_alert(self, close):
        with ClientRun(portal=HostilePortal(ALERT_LOOP)) as run:
            login, game, browser = self.enter_game(run)
            run.click_in_browser(browser, (700, 500))
            wait_until(page_dialogs, "the page's alert")
            close(run, game)
            self.assert_stays_left(run, login, game)

    def test_the_close_button_closes_the_game_window_during_an_endless_alert(self):
        self.close_during_an_endless_alert(
            lambda run, game: run.click_skin_control(game, "FormGame.xml", "closebtn"))

    def test_alt_f4_closes_the_game_window_during_an_endless_alert(self):
        # The alert has the keyboard focus, as it has for the player.
        self.close_during_an_endless_alert(lambda run, game: press("alt+F4"))


if __name__ == "__main__":
    unittest.main()
