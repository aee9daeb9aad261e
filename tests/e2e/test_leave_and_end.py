"""Leaving the game, entering again, and the end of the run."""

import unittest

from e2e_session import ClientRun, chromium_processes, layout, press, probe, wait_until


class LeaveAndEndTest(unittest.TestCase):
    def test_close_game_brings_login_back_enter_again_then_quit_cleanly(self):
        with ClientRun() as run:
            snapshot, login, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()

            # The game window's close button: the login pair comes back on the login page.
            run.click_skin_control(game, "FormGame.xml", "closebtn")
            snapshot, login_again, pair_again = run.login_screen()
            self.assertEqual((login_again["hwnd"], pair_again["hwnd"]), (login["hwnd"], pair["hwnd"]))
            self.assertEqual(snapshot.browser_of(pair_again)["text"], "Velmora - Login")
            self.assertFalse([w for w in snapshot.windows if w["hwnd"] == game["hwnd"]],
                             "the game window is gone")
            self.assertEqual(run.page_requests("login"), 2, "loaded afresh on the way back")

            # Entering again, on the second server, opens a new game window.
            # The keyboard picks the server, so that no dropdown is needed.
            browser = snapshot.browser_of(pair_again)
            run.click_in_browser(browser, layout.LOGIN["password"].center)
            press("Tab")
            press("Down")
            run.click_login_control(pair_again, snapshot, "login")
            snapshot, second = run.game_screen(exclude=(game["hwnd"],))
            self.assertNotEqual(second["hwnd"], game["hwnd"])
            self.assertIn("Nocturne", snapshot.browser_of(second)["text"])
            self.assertEqual(len([w for w in snapshot.windows_captioned("Velmora")
                                  if snapshot.browser_of(w)]), 1, "one game window")

            # Back to the login pair, whose close button ends the run with its first click, one
            # made as soon as the game window is gone, while the window manager still settles the
            # pair, and held as long as a player holds it.
            run.click_skin_control(second, "FormGame.xml", "closebtn")

            def login_back_game_gone():
                windows = {w["hwnd"]: w for w in probe().windows if w["visible"]}
                return login["hwnd"] in windows and second["hwnd"] not in windows
            wait_until(login_back_game_gone, "the game window to go", interval=0.05)
            run.click_skin_control(login, "FormLogin.xml", "closebtn", hold=0.15)
            self.assertEqual(run.wait_for_exit(), 0)
            wait_until(lambda: not chromium_processes(), "every Chromium process to end", 10)
            self.assertEqual(probe().windows, [])


if __name__ == "__main__":
    unittest.main()
