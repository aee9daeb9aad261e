"""The game page takes the keyboard and the mouse as a browser's front tab does: it has the keyboard
whenever its window becomes active, keys a browser keeps for itself reach it as keys, Escape leaves
full screen wherever the keyboard is, and a page that locks the pointer gets every move."""

import unittest

from e2e_session import (ClientRun, click_at, pointer_at, press, probe, type_text, wait_until,
                         xdotool)
from game_windows import enter_game, game_window, minimised, restore_minimised, shown
from tab_portal import TabPortal, fixture_page

import pages  # the demo portal's, on the path e2e_session set

# The demo portal's login page with the field that has the keyboard on its own, as many portals
# have it, reporting what is typed there.
AUTOFOCUS_LOGIN = pages.login_page().replace(b'id="account"', b'id="account" autofocus').replace(
    b"</body>", b"""<script>
  account.addEventListener("input", () => fetch("/zivorod/vlmr/events", {method: "POST",
      body: JSON.stringify({type: "typed", value: account.value})}));
</script></body>""")

KEYS = fixture_page("", """
  report("load");
  addEventListener("keydown", (e) => report("keydown", {key: e.key, ctrl: e.ctrlKey}));
""")

POINTER_LOCK = fixture_page("", """
  let locked = false;
  const moved = {x: 0, y: 0};
  onclick = () => document.body.requestPointerLock().catch((e) => report("refused", {name: e.name, message: e.message}));
  document.addEventListener("pointerlockchange", () => {
    locked = document.pointerLockElement !== null;
    report("pointerlock", {locked});
  });
  onmousemove = (e) => {
    if (!locked) return;
    moved.x += e.movementX;
    moved.y += e.movementY;
    report("moved", moved);
  };
  onkeydown = (e) => {
    report("keydown", {key: e.key});
    if (e.key === "x") document.exitPointerLock();
  };
""")


def lock(run, browser) -> int:
    """Clicks the pointer-lock page until it holds the pointer; returns the event count before."""
    for _ in range(10):
        since = run.event_count()
        run.click_in_browser(browser, (700, 400))
        answer = run.wait_for_event(lambda e: e["type"] in ("pointerlock", "refused"),
                                    "the lock or its refusal", since)
        if answer["type"] == "pointerlock" and answer["locked"]:
            return since
    raise AssertionError("the page never held the pointer")


def inside(rect: list, point: tuple) -> bool:
    return rect[0] <= point[0] < rect[2] and rect[1] <= point[1] < rect[3]


class GamePageInputTest(unittest.TestCase):
    def test_the_page_has_the_keyboard_wherever_the_focus_comes_from(self):
        with ClientRun(portal=TabPortal(KEYS, login_page=AUTOFOCUS_LOGIN)) as run:
            snapshot, _, pair = run.login_screen()
            # The login screen at start: the portal's field takes typing with no click.
            type_text("pilot")
            run.wait_for_event(lambda e: e["type"] == "typed" and e["value"] == "pilot",
                               "the login page's field to take typing")
            run.click_login_control(pair, snapshot, "login")
            _, game = run.game_screen()
            screen_size = probe().screen["size"]

            def full_screen_in():
                run.click_skin_control(game, "FormGame.xml", "fullscreenbtn")
                wait_until(shown(screen_size, True), "full screen")

            def full_screen_out():
                # Escape from the page itself: the page sees it, and full screen ends.
                since = run.event_count()
                press("Escape")
                wait_until(shown(screen_size, False), "Escape to leave full screen")
                run.wait_for_event(lambda e: e["type"] == "keydown" and e["key"] == "Escape",
                                   "the page to see the Escape too", since)

            def minimise_and_restore():
                run.click_skin_control(game, "FormGame.xml", "minbtn")
                wait_until(lambda: minimised(game_window()), "minimised")
                restore_minimised("Velmora")
                wait_until(shown(screen_size, False), "restored")

            def tray_and_back():
                run.click_skin_control(game, "FormGame.xml", "bosskeybtn")
                icon = wait_until(lambda: probe().tray_icons(), "the tray icon")[-1]
                left, top, right, bottom = icon["window_rect"]
                click_at((left + right) // 2, (top + bottom) // 2)
                wait_until(shown(screen_size, False), "back from the tray")

            def hotkey_and_back():
                press("ctrl+alt+b")
                wait_until(lambda: not game_window()["visible"], "hidden by the hotkey")
                press("ctrl+alt+b")
                wait_until(shown(screen_size, False), "back by the hotkey")

            for case, (where, step) in enumerate((("the game window opens", lambda: None),
                                                  ("full screen in", full_screen_in),
                                                  ("full screen out", full_screen_out),
                                                  ("restored from minimised", minimise_and_restore),
                                                  ("back from the tray", tray_and_back),
                                                  ("back by the hotkey", hotkey_and_back))):
                with self.subTest(where=where):
                    step()
                    key = "abcdef"[case]
                    since = run.event_count()
                    press(key)
                    run.wait_for_event(lambda e: e["type"] == "keydown" and e["key"] == key,
                                       f"{key} at the page, with no click, after {where}", since)

    def test_keys_that_close_or_open_a_browsers_pages_reach_the_game_as_keys(self):
        with ClientRun(portal=TabPortal(KEYS)) as run:
            _, game, browser = enter_game(run)
            run.click_in_browser(browser, (700, 400))
            for combo, key in (("ctrl+w", "w"), ("ctrl+t", "t"), ("ctrl+n", "n"),
                               ("ctrl+shift+w", "W"), ("ctrl+shift+n", "N"), ("ctrl+q", "q"),
                               ("ctrl+shift+q", "Q"), ("ctrl+shift+t", "T"), ("ctrl+Tab", "Tab")):
                with self.subTest(combo=combo):
                    since = run.event_count()
                    press(combo)
                    run.wait_for_event(
                        lambda e: e["type"] == "keydown" and e["key"] == key and e["ctrl"],
                        f"{combo} at the page", since)
            press("w")
            run.wait_for_event(lambda e: e["type"] == "keydown" and e["key"] == "w" and
                               not e["ctrl"], "w at the page, still the same one")
            self.assertEqual(len([e for e in run.events() if e["type"] == "load"]), 1,
                             "the page was never closed or loaded again")
            self.assertEqual(probe().browser_of(game)["hwnd"], browser["hwnd"])

    def test_a_locked_pointer_moves_past_every_edge_and_escape_or_the_page_lets_it_go(self):
        with ClientRun(portal=TabPortal(POINTER_LOCK)) as run:
            _, game, browser = enter_game(run)
            left, top, right, bottom = browser["client_rect"]
            since = lock(run, browser)
            # Far more than the screen's edge would let through from the window's centre.
            for step in range(1, 16):
                xdotool("mousemove_relative", "100", "0")
                moved = run.wait_for_event(
                    lambda e, want=100 * step: e["type"] == "moved" and e["x"] >= want,
                    f"move {step} at the page", since)
            self.assertEqual((moved["x"], moved["y"]), (1500, 0))
            self.assertTrue(inside([left, top, right, bottom], pointer_at()),
                            "the cursor stays within the window")

            since = run.event_count()
            press("Escape")
            run.wait_for_event(lambda e: e["type"] == "pointerlock" and not e["locked"],
                               "Escape to let go", since)
            self.assertEqual(pointer_at(), (left + 700, top + 400), "the cursor is back")
            self.assertFalse([e for e in run.events(since) if e["type"] == "keydown"],
                             "the Escape that lets go is not the page's")

            # A browser refuses a lock for a moment after the player let one go: the page asks again,
            # as a game's "click to play" does.
            for way, let_go in (("the page's own exitPointerLock", lambda: press("x")),
                                ("the focus going (the boss key)", lambda: press("ctrl+alt+b"))):
                with self.subTest(way=way):
                    since = lock(run, browser)
                    let_go()
                    run.wait_for_event(lambda e: e["type"] == "pointerlock" and not e["locked"],
                                       way, since)
            press("ctrl+alt+b")
            wait_until(lambda: (w := game_window()) and w["visible"], "the game back")


if __name__ == "__main__":
    unittest.main()
