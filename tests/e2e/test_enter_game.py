"""Entering the game: a real click on the portal's login button."""

import unittest

from e2e_session import (ClientRun, layout, press, probe, screenshot, shows_portal_page,
                         type_text, wait_until)


class EnterGameTest(unittest.TestCase):
    def test_login_click_opens_the_game_window_and_hides_the_login_pair(self):
        with ClientRun() as run:
            snapshot, login, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            screenshot("game_window")
            work = snapshot.screen["work_area"]

            self.assertNotEqual(game["hwnd"], login["hwnd"])
            self.assertEqual(game["class"], "XMLWnd")
            self.assertEqual(game["owner"], login["hwnd"])
            self.assertEqual(game["window_rect"],
                             [(work[2] - 1440) // 2, (work[3] - 900) // 2,
                              (work[2] - 1440) // 2 + 1440, (work[3] - 900) // 2 + 900])
            # The browser fills the client area below the 32-pixel caption bar.
            browser = snapshot.browser_of(game)
            client = game["client_rect"]
            self.assertEqual(browser["window_rect"],
                             [client[0] + 2, client[1] + 32, client[2] - 1, client[3] - 2])
            # The game page was asked for with the first server's marker.
            request = run.wait_for_event(lambda e: e["type"] == "request" and e["page"] == "game",
                                         "the game page request")
            self.assertIn("client=2", request["path"])

            # Both login windows are hidden; they still exist.
            hidden = [w for w in snapshot.windows
                      if w["hwnd"] in (login["hwnd"], pair["hwnd"])]
            self.assertEqual([w["visible"] for w in hidden], [False, False])
            # The login browser holds no page while the game is played, and never loaded the game.
            wait_until(lambda: not probe().browsers_of(pair), "the login page to be let go")
            self.assertEqual(run.page_requests("game"), 1)
            self.assertEqual(run.page_requests("login"), 1)

    def test_typed_text_and_keys_reach_the_game_page(self):
        with ClientRun() as run:
            snapshot, _, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            browser = snapshot.browser_of(game)
            since = run.event_count()

            run.click_in_browser(browser, layout.GAME["chat"].center)
            type_text("Hello Velmora 42")
            press("Return")
            chat = run.wait_for_event(lambda e: e["type"] == "chat", "the chat line", since)
            self.assertEqual(chat["text"], "Hello Velmora 42")
            # The page's title carries the last line, and the client copies titles to the
            # browser child window's text.
            wait_until(lambda: "last: Hello Velmora 42" in probe().browser_of(game)["text"],
                       "the title with the chat line")

            # A click on the canvas and arrow keys reach the page's own handlers.
            since = run.event_count()
            run.click_in_browser(browser, (700, 500))
            down = run.wait_for_event(lambda e: e["type"] == "pointerdown", "the click", since)
            self.assertEqual((down["x"], down["y"]), (700, 500))
            press("Right")
            key = run.wait_for_event(lambda e: e["type"] == "keydown", "the arrow key", since)
            self.assertEqual(key["key"], "ArrowRight")
            self.assertTrue(shows_portal_page(probe().browser_of(game)))


if __name__ == "__main__":
    unittest.main()
