"""Start-up: the login window and the login browser window beside it."""

import unittest

from e2e_session import ClientRun, drag, probe, rect_size, screenshot, settled


class LoginScreenTest(unittest.TestCase):
    def test_login_pair_at_its_places_with_the_login_page_painted(self):
        with ClientRun() as run:
            snapshot, login, pair = run.login_screen()
            screenshot("login_screen")
            work = snapshot.screen["work_area"]

            # The login window is centred on the work area, at the skin's size.
            width, height = rect_size(login["window_rect"])
            self.assertEqual(login["class"], "XMLWnd")
            self.assertEqual(login["owner"], "0x00000000")
            self.assertAlmostEqual(login["window_rect"][0], work[0] + (work[2] - work[0] - width) // 2,
                                   delta=1)
            self.assertAlmostEqual(login["window_rect"][1], work[1] + (work[3] - work[1] - height) // 2,
                                   delta=1)

            # The login browser window is a top-level window owned by the login window,
            # placed from the start where it sits after every move: (490, 215) from its corner.
            self.assertEqual(pair["class"], "XMLWnd")
            self.assertEqual(pair["owner"], login["hwnd"])
            self.assertEqual(pair["parent"], login["parent"], "top-level, not a child")
            self.assertEqual(pair["window_rect"][:2],
                             [login["window_rect"][0] + 490, login["window_rect"][1] + 215])

            # Its browser child covers the top-left 600 x 380 and shows the portal's page,
            # whose title the client copied to the child window's text.
            browsers = snapshot.browsers_of(pair)
            self.assertEqual(len(browsers), 1)
            browser = browsers[0]
            self.assertEqual(browser["parent"], pair["hwnd"])
            self.assertEqual(browser["client_rect"][:2], pair["client_rect"][:2])
            self.assertEqual(rect_size(browser["window_rect"]), (600, 380))
            self.assertEqual(browser["text"], "Velmora - Login")
            self.assertEqual(run.page_requests("login"), 1)
            self.assertEqual(snapshot.browsers_of(login), [], "the login window has no browser")

    def test_login_browser_follows_a_drag_of_the_login_window(self):
        with ClientRun() as run:
            _, login, pair = run.login_screen()
            left, top = login["window_rect"][:2]
            grip = (left + 300, top + 20)  # the caption band at the top of the skin
            drag(grip, (grip[0] - 120, grip[1] + 70))

            def corners():
                snapshot = probe()
                window, browser_window = snapshot.window("Velmora"), snapshot.window("LoginBrowser")
                return (window["window_rect"][:2] if window else None,
                        browser_window["window_rect"][:2] if browser_window else None)
            moved, followed = settled(corners, "the drag to end")
            self.assertEqual(moved, [left - 120, top + 70])
            self.assertEqual(followed, [moved[0] + 490, moved[1] + 215])

if __name__ == "__main__":
    unittest.main()
