"""Links that leave the portal: popups go to the system's browser, failed loads
show the client's error page."""

import time
import unittest

from e2e_session import (ClientRun, layout, probe, screenshot, shows_error_page,
                         shows_portal_page, wait_until)


class LinksTest(unittest.TestCase):
    def test_register_popup_reaches_the_system_browser_and_opens_nothing_here(self):
        with ClientRun() as run:
            snapshot, login, pair = run.login_screen()
            windows_before = {w["hwnd"] for w in snapshot.windows}
            run.click_login_control(pair, snapshot, "register")
            wait_until(lambda: layout.REGISTER_URL in run.opened_urls(), "the recorder to get the URL")
            time.sleep(1)  # give a wrongly opened popup window the time to appear
            snapshot = probe()
            self.assertEqual({w["hwnd"] for w in snapshot.windows}, windows_before)
            self.assertEqual(len(snapshot.browsers), 1, "no second browser")
            browser = snapshot.browser_of(snapshot.window("LoginBrowser"))
            self.assertEqual(browser["text"], "Velmora - Login", "the opener stays where it is")
            self.assertTrue(shows_portal_page(browser))
            self.assertEqual(run.opened_urls(), [layout.REGISTER_URL])

    def test_unreachable_link_shows_the_error_page_in_the_login_browser(self):
        with ClientRun() as run:
            snapshot, _, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "broken")
            browser = wait_until(
                lambda: next((b for b in probe().browsers if shows_error_page(b)), None),
                "the error page")
            screenshot("error_page")
            self.assertEqual(browser["top"], pair["hwnd"])
            self.assertIsNotNone(probe().window("LoginBrowser"), "the login pair stays")
            self.assertEqual(run.opened_urls(), [])

    def test_window_open_in_the_game_goes_to_the_system_browser(self):
        with ClientRun() as run:
            snapshot, _, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            since = run.event_count()
            run.click_in_browser(snapshot.browser_of(game), layout.GAME["open_window"].center)
            opened = run.wait_for_event(lambda e: e["type"] == "window-open", "window.open", since)
            self.assertFalse(opened["opened"], "the page gets no window")
            wait_until(lambda: run.opened_urls(), "the recorder to get the URL")
            self.assertEqual(run.opened_urls(), ["http://guild.velmora.example/?from=game"])
            snapshot = probe()
            self.assertEqual(len(snapshot.windows_captioned("Velmora")), 1, "only the game window shows")


if __name__ == "__main__":
    unittest.main()
