"""What a browser's front tab gives a game besides input: its own full screen is the game window's,
a hidden page is hidden and the boss key silences it, the page learns where it runs as an ordinary
browser's would tell it, and its copy reaches the system clipboard. Each fixture reports what the
page sees to the test portal; the client is driven with real clicks and keys only."""

import unittest

from e2e_session import (ClientRun, drag, move_to, press, probe, run_probe, settled, wait_until)
from game_windows import enter_game, game_window, restore_minimised, shown
from tab_portal import FRAME_PATH, TabPortal, fixture_page

# A frame of another site (the portal by its address) that reports as the page does.
FRAME = fixture_page("", """
  onclick = () => document.body.requestFullscreen().catch((e) => report("refused", {name: e.name}));
""")

# The page's full screen from a click on its element, or on the frame beside it; it reports each
# change, each resize (the element fills what the page is given), and each key, and leaves by "x".
FULL_SCREEN_SCRIPT = """
  const state = () => {
    const element = document.fullscreenElement;
    const rect = element && element.getBoundingClientRect();
    return {element: element && element.id, rect: rect && [rect.width, rect.height],
            inner: [innerWidth, innerHeight]};
  };
  document.addEventListener("fullscreenchange", () => report("fullscreenchange", state()));
  onresize = () => report("resize", state());
  stage.onclick = () => stage.requestFullscreen().catch((e) => report("refused", {name: e.name}));
  onkeydown = (e) => {
    report("keydown", Object.assign({key: e.key}, state()));
    if (e.key === "x") document.exitFullscreen();
  };
"""


def full_screen_page(frame_url: str) -> bytes:
    return fixture_page(f"""
  <div id="stage" style="position:absolute;left:100px;top:150px;width:400px;height:300px;
       background:#345"></div>
  <iframe id="frame" allow="fullscreen" src="{frame_url}" style="position:absolute;left:700px;
       top:150px;width:400px;height:300px;border:0"></iframe>""", FULL_SCREEN_SCRIPT)


# One second of a tone as a WAV file, for the media elements.
_WAV = """
  const wav = () => {
    const rate = 8000, bytes = new Uint8Array(44 + rate), view = new DataView(bytes.buffer);
    const text = (at, s) => [...s].forEach((c, i) => { bytes[at + i] = c.charCodeAt(0); });
    text(0, "RIFF"); view.setUint32(4, 36 + rate, true); text(8, "WAVEfmt ");
    view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
    view.setUint32(24, rate, true); view.setUint32(28, rate, true); view.setUint16(32, 1, true);
    view.setUint16(34, 8, true); text(36, "data"); view.setUint32(40, rate, true);
    for (let i = 0; i < rate; i++) bytes[44 + i] = 128 + 100 * Math.sin(i * 2 * Math.PI * 440 / rate);
    return URL.createObjectURL(new Blob([bytes], {type: "audio/wav"}));
  };
  const sounding = (context) => {
    const tone = context.createOscillator();
    tone.connect(context.destination);
    tone.start();
    return context;
  };
"""

# A frame of another site that plays a tone of its own from a click.
SOUNDING_FRAME = fixture_page("", _WAV + """
  let tone = null;
  onclick = () => { if (!tone) { tone = sounding(new AudioContext()); report("frame playing"); } };
  setInterval(() => report("frame tick", {tone: tone && [tone.state, tone.currentTime]}), 250);
""")

# From a click: a tone playing, a context the page suspended itself, a looping media element
# playing and one the page paused. Four times a second (once a second while hidden, as a hidden
# page's timers go) it reports its visibility, focus, animation frames and sound.
SOUNDING_SCRIPT = _WAV + """
  let frames = 0;
  const count = () => { frames++; requestAnimationFrame(count); };
  requestAnimationFrame(count);
  let tone = null, held = null, music = null, paused = null;
  stage.onclick = async () => {
    if (tone) return;
    tone = sounding(new AudioContext());
    held = sounding(new AudioContext());
    await held.suspend();
    const source = wav();
    music = new Audio(source);
    music.loop = true;
    await music.play();
    paused = new Audio(source);
    paused.loop = true;
    await paused.play();
    paused.pause();
    report("playing");
  };
  document.addEventListener("visibilitychange",
                            () => report("visibility", {state: document.visibilityState}));
  setInterval(() => report("tick", {
    state: document.visibilityState, focus: document.hasFocus(), frames,
    tone: tone && [tone.state, tone.currentTime], held: held && held.state,
    music: music && [music.muted, music.paused], paused: paused && paused.paused,
  }), 250);
"""


def sounding_page(frame_url: str) -> bytes:
    return fixture_page(f"""
  <div id="stage" style="position:absolute;left:100px;top:150px;width:400px;height:300px;
       background:#345"></div>
  <iframe src="{frame_url}" style="position:absolute;left:700px;top:150px;width:400px;
       height:300px;border:0"></iframe>""", SOUNDING_SCRIPT)


# What the page is told of where it runs, at load and at each key; two buttons for the clipboard.
WHERE = fixture_page("""
  <div id="copy" style="position:absolute;left:100px;top:150px;width:300px;height:200px;
       background:#345"></div>
  <div id="paste" style="position:absolute;left:500px;top:150px;width:300px;height:200px;
       background:#543"></div>""", """
  const where = () => ({
    agent: navigator.userAgent,
    brands: navigator.userAgentData ? navigator.userAgentData.brands.map((b) => b.brand) : null,
    screen: [screen.width, screen.height, screen.availWidth, screen.availHeight],
    at: [screenX, screenY],
  });
  report("where", where());
  onkeydown = () => report("where", where());
  copy.onclick = () => navigator.clipboard.writeText("invite 7Q2X").then(
      () => report("copied"), (e) => report("copy refused", {name: e.name}));
  paste.onclick = () => navigator.clipboard.readText().then(
      (text) => report("pasted", {text}), (e) => report("paste refused", {name: e.name}));
""")

STAGE = (300, 300)  # in the page's element
IN_FRAME = (900, 300)


def clipboard_text() -> str:
    return next(r["text"] for r in run_probe("--clipboard") if r["kind"] == "clipboard")


class GamePageTabTest(unittest.TestCase):
    def test_the_pages_own_full_screen_is_the_windows_and_every_way_out_ends_it(self):
        portal = TabPortal(b"", frame_page=FRAME)
        portal.game_page = full_screen_page(portal.other_site_url(FRAME_PATH))
        with ClientRun(portal=portal) as run:
            _, game, browser = enter_game(run)
            width, height = probe().screen["size"]
            page_size = [browser["client_rect"][2] - browser["client_rect"][0],
                         browser["client_rect"][3] - browser["client_rect"][1]]

            # The client's own full screen, as a browser's F11: the page's document is not full
            # screen, it only has the whole screen to show.
            run.click_skin_control(game, "FormGame.xml", "fullscreenbtn")
            wait_until(shown((width, height), True), "the client's full screen")
            since = run.event_count()
            press("s")
            seen = run.wait_for_event(lambda e: e["type"] == "keydown" and e["key"] == "s",
                                      "the key at the page", since)
            self.assertEqual((seen["element"], seen["inner"]), (None, [width, height]))
            press("Escape")
            wait_until(shown((width, height), False), "the client's full screen to end")

            def leave_by_bar():
                # The bar may have hidden itself up to its last row: the mouse there shows it.
                move_to(width // 2, 0)
                bar = wait_until(lambda: (w := probe().window("FormGame")) and
                                 w["window_rect"][1] >= -1 and w, "the bar to show")
                run.click_skin_control(bar, "FormFullScreen.xml", "fullscreenbtn")

            for where, point, element, way_out, leave in (
                    ("the page's element", STAGE, "stage", "exitFullscreen", lambda: press("x")),
                    ("the page's element", STAGE, "stage", "Escape", lambda: press("Escape")),
                    ("the page's element", STAGE, "stage", "the bar", leave_by_bar),
                    ("the page's element", STAGE, "stage", "the hotkey",
                     lambda: press("ctrl+alt+f")),
                    ("a frame of another site", IN_FRAME, "frame", "Escape",
                     lambda: press("Escape"))):
                with self.subTest(where=where, way_out=way_out):
                    since = run.event_count()
                    run.click_in_browser(browser, point)
                    run.wait_for_event(
                        lambda e: e["type"] == "fullscreenchange" and e["element"] == element,
                        "the page's fullscreenchange in", since)
                    wait_until(shown((width, height), True), "the game window's full screen")
                    run.wait_for_event(
                        lambda e: e["type"] == "resize" and e["element"] == element and
                        e["rect"] == [width, height], "the element to fill the screen", since)

                    since = run.event_count()
                    leave()
                    run.wait_for_event(
                        lambda e: e["type"] == "fullscreenchange" and e["element"] is None,
                        "the page's fullscreenchange out", since)
                    wait_until(shown((width, height), False), "the window back")
                    # Out by the page, the window follows; out by the client, the page's own end
                    # follows the window's: either way the page ends at its own size.
                    run.wait_for_event(lambda e: e["type"] in ("resize", "fullscreenchange") and
                                       e["inner"] == page_size, "the page's own size back", since)

    def test_a_hidden_page_is_hidden_and_the_boss_key_silences_every_frame_until_it_is_back(self):
        portal = TabPortal(b"", frame_page=SOUNDING_FRAME)
        portal.game_page = sounding_page(portal.other_site_url(FRAME_PATH))
        with ClientRun(portal=portal) as run:
            _, game, browser = enter_game(run)
            run.click_in_browser(browser, STAGE)
            run.wait_for_event(lambda e: e["type"] == "playing", "the page's sound")
            run.click_in_browser(browser, IN_FRAME)
            run.wait_for_event(lambda e: e["type"] == "frame playing", "the frame's sound")

            def after(since: int) -> tuple:
                """The page's and the frame's ticks, three of each after `since`: the first may
                have been on its way already."""
                def ticks(kind):
                    return [e for e in run.events(since) if e["type"] == kind]
                wait_until(lambda: len(ticks("tick")) >= 3 and len(ticks("frame tick")) >= 3,
                           "three ticks of the page and of its frame")
                return ticks("tick")[1:3], ticks("frame tick")[1:3]

            def expect(since: int, visible: bool, sounding: bool):
                (before, now), (frame_before, frame_now) = after(since)
                self.assertEqual((now["state"], now["focus"]),
                                 ("visible" if visible else "hidden", visible))
                self.assertEqual(now["frames"] > before["frames"], visible, "animation frames")
                running = "running" if sounding else "suspended"
                for kind, earlier, later in (("the page's", before, now),
                                             ("the frame's", frame_before, frame_now)):
                    self.assertEqual(later["tone"][0], running, f"{kind} tone")
                    self.assertEqual(later["tone"][1] > earlier["tone"][1], sounding,
                                     f"{kind} tone's clock")
                self.assertEqual(now["held"], "suspended", "what the page suspended stays so")
                muted, stopped = now["music"]
                self.assertEqual((muted, stopped), (not sounding, False), "the playing element")
                self.assertTrue(now["paused"], "what the page paused stays paused")

            expect(run.event_count(), visible=True, sounding=True)

            # Minimised: hidden as a background tab, and its sound plays on, as in a browser. The
            # boss key: hidden and silent, every frame of it. Back, what played plays again.
            for way, hide, show, sounding in (
                    ("minimised", lambda: run.click_skin_control(game, "FormGame.xml", "minbtn"),
                     lambda: restore_minimised("Velmora"), True),
                    ("the boss key", lambda: press("ctrl+alt+b"), lambda: press("ctrl+alt+b"),
                     False)):
                with self.subTest(way=way):
                    since = run.event_count()
                    hide()
                    run.wait_for_event(
                        lambda e: e["type"] == "visibility" and e["state"] == "hidden",
                        f"hidden, {way}", since)
                    expect(run.event_count(), visible=False, sounding=sounding)
                    since = run.event_count()
                    show()
                    run.wait_for_event(
                        lambda e: e["type"] == "visibility" and e["state"] == "visible",
                        "visible again", since)
                    expect(run.event_count(), visible=True, sounding=True)

    def test_the_page_learns_an_ordinary_browser_its_screen_and_place_and_may_copy(self):
        with ClientRun(portal=TabPortal(WHERE, secure=True)) as run:
            _, game, _ = enter_game(run)
            screen = probe().screen
            width, height = screen["size"]
            work = screen["work_area"]
            expected_screen = [width, height, work[2] - work[0], work[3] - work[1]]

            # The game page's request, by the portal's address, where the browser sends its hints.
            request = [e for e in run.events() if e["type"] == "request" and e["page"] == "game"][-1]
            self.assertTrue(request["hints"], "the brands of a secure page's request")
            for told in (request["agent"], request["hints"]):
                self.assertNotIn("Headless", told)
            self.assertIn("Chrome/", request["agent"])

            def where_now():
                since = run.event_count()
                press("w")
                return run.wait_for_event(lambda e: e["type"] == "where", "where the page is", since)

            first = run.wait_for_event(lambda e: e["type"] == "where", "the page's first look")
            self.assertNotIn("Headless", first["agent"])
            self.assertFalse([b for b in first["brands"] if "Headless" in b], first["brands"])
            self.assertEqual(first["screen"], expected_screen)
            self.assertEqual(first["at"], game["window_rect"][:2])

            # Moved by its caption: the page hears where its window is now.
            left, top = game["window_rect"][:2]
            drag((left + 200, top + 12), (left + 80, top + 52))
            moved = settled(lambda: game_window()["window_rect"], "the window to come to rest")
            self.assertNotEqual(moved[:2], [left, top])
            wait_until(lambda: where_now()["at"] == moved[:2], "the page to know the new place")

            run.click_skin_control(game_window(), "FormGame.xml", "fullscreenbtn")
            wait_until(shown((width, height), True), "full screen")
            full = wait_until(lambda: (w := where_now()) and w["at"] == [0, 0] and w,
                              "the page at the screen's corner")
            self.assertEqual(full["screen"], expected_screen)
            press("Escape")
            wait_until(shown((width, height), False), "windowed again")

            # The clipboard: the page's copy from a click reaches the system's; reading it is
            # refused, as by a browser the player gave no permission, with nothing asked.
            run_probe("--set-clipboard", "the player's own text")
            browser = probe().browser_of(game_window())
            since = run.event_count()
            run.click_in_browser(browser, (250, 250))
            run.wait_for_event(lambda e: e["type"] in ("copied", "copy refused"), "the copy", since)
            self.assertEqual(run.events(since)[-1]["type"], "copied")
            wait_until(lambda: clipboard_text() == "invite 7Q2X", "the copy on the clipboard")

            windows = len(probe().windows)
            since = run.event_count()
            run.click_in_browser(browser, (650, 250))
            answer = run.wait_for_event(lambda e: e["type"] in ("pasted", "paste refused"),
                                        "the paste's answer", since)
            self.assertEqual((answer["type"], answer.get("name")),
                             ("paste refused", "NotAllowedError"))
            self.assertEqual(len(probe().windows), windows, "nothing asked the player")


if __name__ == "__main__":
    unittest.main()
