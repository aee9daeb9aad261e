"""Sessions with a portal that signs players in: one game per game window, closing the game with
a remembered session, signing out from the game, and Back from an error page."""

import unittest

from e2e_session import (START_TIMEOUT, ClientRun, layout, press, probe, shows_error_page,
                         shows_portal_page, type_text, wait_until, xdotool)
from session_portal import ACCOUNT, LOG_OUT, PASSWORD, STATUS, SessionPortal


def login_pair_shows(run: ClientRun, looks) -> tuple:
    """Waits for the visible login pair whose browser `looks` right; returns (login, its browser)."""
    def ready():
        snapshot = probe()
        login, pair = snapshot.window("Velmora"), snapshot.window("LoginBrowser")
        browser = snapshot.browser_of(pair)
        if login and pair and looks(browser) and not snapshot.windows_captioned("Velmora")[1:]:
            return login, browser
        return None
    return wait_until(ready, "the login pair")


class SessionsTest(unittest.TestCase):
    def test_a_remembered_player_closes_the_game_plays_again_signs_out_and_signs_in(self):
        with ClientRun(portal=SessionPortal(remembered=True)) as run:
            # At start the portal sends the remembered player on to the game: straight in.
            _, game = run.game_screen(timeout=START_TIMEOUT)
            self.assertEqual(run.page_requests("game"), 1, "the login browser loaded no game")

            # Closing the game: the login page, loaded afresh, sends the player on to the game
            # again, and the login browser offers it instead of opening it.
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            _, browser = login_pair_shows(run, shows_error_page)  # black on white: the notice
            self.assertEqual(run.page_requests("login"), 2)
            self.assertEqual(run.page_requests("game"), 1, "the closed game stays closed")

            # Play.
            run.click_in_browser(browser, (300, 60))
            snapshot, game = run.game_screen(exclude=(game["hwnd"],))
            self.assertEqual(run.page_requests("game"), 2)

            # Log out from the game: the portal sends the game browser to its login page, which
            # the login window shows.
            run.click_in_browser(snapshot.browser_of(game), LOG_OUT.center)
            _, browser = login_pair_shows(
                run, lambda b: shows_portal_page(b) and b["text"] == "Velmora - Sign in")
            self.assertFalse([w for w in probe().windows if w["hwnd"] == game["hwnd"]])

            # Signing in by typing enters the game at once.
            run.click_in_browser(browser, layout.LOGIN["account"].center)
            type_text(ACCOUNT)
            run.click_in_browser(browser, layout.LOGIN["password"].center)
            type_text(PASSWORD)
            press("Return")
            run.game_screen(exclude=(game["hwnd"],))
            self.assertEqual(run.page_requests("game"), 3, "one game page per game window")

    def test_back_leaves_a_failed_address_and_reload_tries_it_again(self):
        with ClientRun(portal=SessionPortal()) as run:
            snapshot, _, pair = run.login_screen()
            browser = snapshot.browser_of(pair)
            status_requests = lambda: run.page_requests("status")

            # The browser may try a failed request twice on its own: each step counts what it added.
            run.click_in_browser(browser, STATUS.center)
            login_pair_shows(run, shows_error_page)
            tried = status_requests()
            press("F5")
            wait_until(lambda: status_requests() > tried, "the failed address to be tried again")
            login_pair_shows(run, shows_error_page)
            press("alt+Left")
            login_pair_shows(run, shows_portal_page)

            # The mouse's back button too.
            tried = status_requests()
            run.click_in_browser(browser, STATUS.center)
            wait_until(lambda: status_requests() > tried, "the failed address once more")
            login_pair_shows(run, shows_error_page)
            tried = status_requests()
            xdotool("click", "8")
            login_pair_shows(run, shows_portal_page)
            self.assertEqual(status_requests(), tried, "Back did not load the failed address")

if __name__ == "__main__":
    unittest.main()
