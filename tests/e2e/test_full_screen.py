"""Full screen: in by the caption button, out by Escape and by the bar's button."""

import unittest

from e2e_session import ClientRun, move_to, press, probe, screenshot, settled, wait_until

WS_CAPTION = 0x00C00000


class FullScreenTest(unittest.TestCase):
    def game_state(self):
        snapshot = probe()
        game = next((w for w in snapshot.windows_captioned("Velmora") if snapshot.browser_of(w)),
                    None)
        bar = snapshot.window("FormGame")
        browser = snapshot.browser_of(game) if game else None
        return (game and game["window_rect"], game and game["style"],
                browser and browser["window_rect"], bar and bar["window_rect"])

    def test_full_screen_in_and_out_by_escape_and_by_the_bar(self):
        with ClientRun() as run:
            snapshot, _, pair = run.login_screen()
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            width, height = snapshot.screen["size"]
            normal = settled(self.game_state, "the game window to settle")
            self.assertIsNone(normal[3], "no bar before full screen")

            for way_out in ("Escape", "bar button"):
                with self.subTest(way_out=way_out):
                    run.click_skin_control(game, "FormGame.xml", "fullscreenbtn")
                    full = settled(self.game_state, "full screen")
                    self.assertEqual(full[0], [0, 0, width, height])
                    # WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, shown again: no caption, no frame.
                    self.assertEqual(full[1], "0x96000000")
                    self.assertEqual(full[2], [0, 0, width, height], "the browser covers the screen")
                    self.assertIsNotNone(full[3], "the bar is there")
                    self.assertEqual(full[3][0], width // 2 - 105)
                    if way_out == "Escape":
                        screenshot("full_screen")
                        press("Escape")
                    else:
                        # The bar may have hidden itself up to its last row: the mouse on
                        # that row brings it back, then its button takes the click.
                        move_to(width // 2, 0)
                        bar = wait_until(lambda: (w := probe().window("FormGame")) and
                                         w["window_rect"][1] >= -1 and w, "the bar to show")
                        run.click_skin_control(bar, "FormFullScreen.xml", "fullscreenbtn")
                    back = settled(self.game_state, "leaving full screen")
                    self.assertEqual(back[0], normal[0])
                    # Leaving sets the game window's creation style again, WS_CAPTION included,
                    # which the toolkit took off the skinned window when it was created.
                    self.assertEqual(back[1], "0x96CF0000")
                    self.assertEqual(int(normal[1], 16) | WS_CAPTION, int(back[1], 16))
                    self.assertEqual(back[2], normal[2])
                    self.assertIsNone(back[3], "the bar is closed")


if __name__ == "__main__":
    unittest.main()
