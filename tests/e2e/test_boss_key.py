"""The boss key hides the game into the notification area; its icon brings it back."""

import unittest

from e2e_session import ClientRun, click_at, probe, wait_until


class BossKeyTest(unittest.TestCase):
    def test_boss_key_hides_the_game_and_the_tray_icon_restores_it(self):
        with ClientRun() as run:
            snapshot, _, pair = run.login_screen()
            icons_before = len(snapshot.tray_icons())
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()

            run.click_skin_control(game, "FormGame.xml", "bosskeybtn")
            snapshot = wait_until(
                lambda: (s := probe()) and len(s.tray_icons()) > icons_before and s,
                "the tray icon")
            shown = [w for w in snapshot.windows if w["visible"]]
            self.assertEqual(shown, [], "no client window shows while the game is hidden")

            icon = snapshot.tray_icons()[-1]
            left, top, right, bottom = icon["window_rect"]
            click_at((left + right) // 2, (top + bottom) // 2)
            snapshot = wait_until(
                lambda: (s := probe()) and s.window("Velmora") and s, "the game window to return")
            restored = snapshot.window("Velmora")
            self.assertEqual(restored["hwnd"], game["hwnd"])
            self.assertEqual(restored["window_rect"], game["window_rect"])
            wait_until(lambda: len(probe().tray_icons()) == icons_before, "the tray icon to go")


if __name__ == "__main__":
    unittest.main()
