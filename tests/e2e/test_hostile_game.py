"""Game pages that attack the client or hold the player back: a storm of game markers, an endless
alert, a page that asks before it is left, one that never answers when it is left."""

import time
import unittest

from e2e_session import ClientRun, press, probe, run_probe, wait_until
from game_windows import enter_game
from hostile_portal import (ALERT_LOOP, ASKS_BEFORE_LEAVING, HANGS_WHEN_LEFT, MARKER_STORM,
                            HostilePortal)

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

    def test_marker_storm_loads_no_login_page_and_a_closed_game_stays_closed(self):
        with ClientRun(portal=HostilePortal(MARKER_STORM)) as run:
            login, game, _ = enter_game(run)
            wait_until(lambda: markers_sent(run) >= 50, "the storm to begin")
            storm = markers_sent(run)
            time.sleep(QUIET)
            # However slowly a busy machine lets the page run, the watch spans a storm.
            wait_until(lambda: markers_sent(run) - storm >= 50, "the storm to go on")
            # The first load only: the login browser holds no page while the game is played.
            self.assertEqual(run.page_requests("login"), 1, "markers in game load nothing")
            self.assertEqual([w["hwnd"] for w in game_windows(probe())], [game["hwnd"]])

            run.click_skin_control(game, "FormGame.xml", "closebtn")
            self.assert_stays_left(run, login, game)
            storm = run.page_requests("storm")
            time.sleep(1.0)
            self.assertEqual(run.page_requests("storm"), storm, "the game browser is gone")

    def close_during_an_endless_alert(self, close):
        with ClientRun(portal=HostilePortal(ALERT_LOOP)) as run:
            login, game, browser = enter_game(run)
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

    def touch_the_page(self, run, game, browser):
        """A page the player never touched may not ask before it is left."""
        run.click_in_browser(browser, (700, 500))
        wait_until(lambda: (probe().browser_of(game) or {}).get("text") == "Velmora | touched",
                   "the page to take the click")

    def test_the_close_button_asks_the_page_first_stay_keeps_the_game_and_leave_ends_it(self):
        with ClientRun(portal=HostilePortal(ASKS_BEFORE_LEAVING)) as run:
            login, game, browser = enter_game(run)
            self.touch_the_page(run, game, browser)
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            wait_until(page_dialogs, "the leave-page question")
            press("Escape")  # Stay
            wait_until(lambda: not page_dialogs(), "the question to close")
            deadline = time.monotonic() + QUIET
            while time.monotonic() < deadline:
                snapshot = probe()
                self.assertEqual([w["hwnd"] for w in game_windows(snapshot)], [game["hwnd"]],
                                 "the game stays as it was")
                self.assertIsNone(snapshot.window("LoginBrowser"), "the login pair stays hidden")
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            wait_until(page_dialogs, "the leave-page question again")
            press("Return")  # Leave, the default
            self.assert_stays_left(run, login, game)

    def test_a_page_that_never_answers_when_left_is_closed_anyway(self):
        with ClientRun(portal=HostilePortal(HANGS_WHEN_LEFT)) as run:
            login, game, browser = enter_game(run)
            self.touch_the_page(run, game, browser)
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            self.assert_stays_left(run, login, game)


if __name__ == "__main__":
    unittest.main()
