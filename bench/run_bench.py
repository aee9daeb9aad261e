#!/usr/bin/env python3
"""Velmora's figures, each beside its anchor and its floor measured in the same run.

The anchor is what a player would otherwise use: the browser's own app window
(`chromium --app=URL`, software rendering) on the same page at the same size.
Processor time and memory count the whole tree on both sides: the client, the
host launcher, Wine's server and every browser process beside every process of
the app window. Floors: a minimal Win32 program of the bench's own (start to
window; with the client's DLL set, working set; Wine's start of a process), the
browser alone driven over its pipe by a native DevTools client with the
engine's own switches (launch to the first frame of the login page, raw input
to the page's handler), the engine's decoder and a blit on a window under Wine
(receive to paint), and the host's own libjpeg-turbo (decode). Rounds of
client and anchor are interleaved so that both see the same load. Run it
through bench/run-bench.sh (display with a window manager, Wine prefix,
recorder).
  bench/run-bench.sh [--rounds N]
"""

import argparse
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

import e2e_session as e2e  # noqa: E402
from e2e_session import BUILD, ClientRun, layout  # noqa: E402
from portal_server import GAME_PATH, LOGIN_PATH  # noqa: E402

import process_tree  # noqa: E402
from app_window import AppWindow, page_origin_on_screen  # noqa: E402
from client_windows import Watcher, first, prefix_processes, probe_json, working_set_mb  # noqa
from floors import (FLOOR_CLASS, FloorPortal, decode_figures, devtools_floor,  # noqa: E402
                    engine_switches, floor_window, velmora_imports, wine_start_s)
from table import print_table  # noqa: E402
from x_input import Mouse  # noqa: E402

LOGIN_VIEW = layout.LOGIN_VIEW  # the login browser window's page
GAME_VIEW = (1437, 866)  # the game window's page at its start size
GAME_URL_PATH = f"{GAME_PATH}?{layout.SERVERS[0][1]}"
CLICK_AT = (700, 500)  # on the game's canvas, away from its controls
CLICKS = 20
FRAME_MS = 5000
CPU_S = 5
SETTLE_S = 2
X_SERVER = process_tree.x_server_pid()


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# ---- what both sides are measured by

def count_frames(events, window: str, origin: tuple) -> dict:
    """Frames shown, read from the page's frame code on the screen (in `window`'s client area,
    or at `origin` on the screen when `window` is "0"), and the page's own rate meanwhile."""
    since = events.event_count()
    counted = first(probe_json("--frame-code", window,
                               str(origin[0] + layout.FRAME_CODE_LEFT),
                               str(origin[1] + layout.FRAME_CODE_TOP),
                               str(layout.FRAME_CODE_CELL), str(layout.FRAME_CODE_BITS),
                               str(FRAME_MS)),
                    lambda r: r["kind"] == "frames")
    rates = [e["fps"] for e in events.events(since) if e["type"] == "rate"]
    page_fps = statistics.median(rates) if rates else None
    # Against the rate the page reports itself: one misread bit of the frame code makes its
    # advance, and so a rate taken from the code alone, jump by up to 255 frames.
    return {"shown_fps": counted["shown_fps"], "page_fps": page_fps,
            "ratio": counted["shown_fps"] / page_fps if page_fps else None}


def real_clicks(events, page_origin: tuple) -> list:
    """Real X clicks on the game's canvas: from the button going down to the page's handler."""
    mouse = Mouse()
    point = (page_origin[0] + CLICK_AT[0], page_origin[1] + CLICK_AT[1])
    trips = []
    try:
        for _ in range(CLICKS):
            mouse.move(*point)
            time.sleep(0.05)  # the pointer's arrival is not part of the click
            since = events.event_count()
            pressed = mouse.click()
            handled = events.wait_for_event(lambda e: e["type"] == "pointerdown",
                                            "the page's answer to a click", since)
            trips.append(handled["t"] - pressed)
            time.sleep(0.05)
    finally:
        mouse.close()
    return trips


def wait_for_view(events, since: int, view: tuple, what: str):
    e2e.wait_until(lambda: any(e["type"] == "rate" and tuple(e["view"]) == tuple(view)
                               for e in events.events(since)), what)


def cost(tree: process_tree.Tree, frames: dict) -> dict:
    """The tree's processor time and memory; the X server's time is sampled beside it, for a
    note: it serves the client and the app window alike, and neither total counts it."""
    tree.names[X_SERVER] = "X server"
    cpu = tree.cpu_percent(CPU_S)
    del tree.names[X_SERVER]
    total = sum(value for name, value in cpu.items() if name != "X server")
    return {"cpu": total, "by_kind": cpu, "ms_per_frame":
            total * 10 / frames["shown_fps"] if frames and frames["shown_fps"] else None,
            **tree.memory()}


# ---- the client

def client_start(watcher: Watcher) -> tuple:
    """Start to login window visible and to login page painted, in seconds; the engine's
    browser switches."""
    with ClientRun() as run:
        start_ms = run.started_at * 1000
        _, login, pair = run.login_screen()
        records = watcher.records()
        shown = first(records, lambda r: r["hwnd"] == login["hwnd"] and r["visible"])
        painted = first(records, lambda r: r["what"] == "browser" and r["top"] == pair["hwnd"]
                        and r["painted"] and r["text"] == "Velmora - Login")
        return ((shown["t"] - start_ms) / 1000, (painted["t"] - start_ms) / 1000,
                engine_switches())


def client_exit(watcher: Watcher, stop_browser: bool) -> tuple:
    """The login window's close click to the login pair gone and to the end of the client's
    process, in ms; with stop_browser, the browser's processes are stopped (SIGSTOP) first."""
    with ClientRun() as run:
        _, login, pair = run.login_screen()
        if stop_browser:
            for pid in e2e.chromium_processes():
                os.killpg(os.getpgid(pid), signal.SIGSTOP)
        clicked_ms = run.click_skin_control(login, "FormLogin.xml", "closebtn") * 1000
        e2e.wait_until(lambda: run.process.poll() is not None, "the client to end", 30,
                       interval=0.01)
        ended_ms = time.time() * 1000
        # The watcher may write what it saw a moment after the client has ended.
        gone_ms = max(watcher.wait_for(lambda r, hwnd=window["hwnd"]: r["hwnd"] == hwnd
                                       and not r["visible"] and r["t"] >= clicked_ms,
                                       "the login pair to go", timeout=10)["t"]
                      for window in (login, pair))
        return gone_ms - clicked_ms, ended_ms - clicked_ms


def client_tree(run: ClientRun) -> process_tree.Tree:
    # `wine Velmora.exe` is the client's own process; under Wine the host launcher relays the
    # browser's pipe and is the parent of every browser process, and wineserver serves every
    # Win32 call the client makes.
    launcher = first(prefix_processes("velmora_host_launcher.py"), bool)
    return process_tree.Tree([launcher], {run.process.pid: "client", launcher: "launcher",
                                          first(prefix_processes("wineserver"), bool):
                                          "wineserver"})


def client_session(result: dict):
    """One whole run: login screen, entering the game, the game at its window's size and at
    full screen, hidden by the boss key."""
    watcher = Watcher("client", "--browser-class", e2e.BROWSER_CLASS)
    try:
        with ClientRun() as run:
            snapshot, login, pair = run.login_screen()
            time.sleep(SETTLE_S)
            result["working set at the login screen"] = working_set_mb(login["pid"])
            result["login"] = client_tree(run).memory()

            click_ms = time.time() * 1000
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            records = watcher.records()
            game_shown = first(records, lambda r: r["hwnd"] == game["hwnd"] and r["visible"])
            submit = first(run.events(), lambda e: e["type"] == "submit")
            result["login click to game window shown"] = game_shown["t"] - click_ms
            if submit:
                result["marker navigation to game window shown"] = game_shown["t"] - submit["t"]
                result["entering steps"] = entering_steps(records, submit["t"], pair, login,
                                                          game_shown)
            # Its queries of the client's windows would count as the client's work.
            watcher.stop()
            game_in_session(run, snapshot.browser_of(game), game, result)
    finally:
        watcher.stop()


def game_in_session(run: ClientRun, browser: dict, game: dict, result: dict):
    tree = client_tree(run)
    time.sleep(SETTLE_S)
    page_origin = tuple(browser["client_rect"][:2])
    result["clicks"] = real_clicks(run, page_origin)
    frames = count_frames(run, browser["hwnd"], (0, 0))
    result["game"] = {"frames": frames, **cost(tree, frames)}
    result["working set in game"] = working_set_mb(game["pid"])

    screen = e2e.probe().screen["size"]
    since = run.event_count()
    run.click_skin_control(game, "FormGame.xml", "fullscreenbtn")
    wait_for_view(run, since, screen, "the game page at full screen")
    time.sleep(SETTLE_S)
    frames = count_frames(run, browser["hwnd"], (0, 0))
    result["full"] = {"frames": frames, **cost(tree, frames)}
    e2e.press("Escape")
    wait_for_view(run, run.event_count(), GAME_VIEW, "the game page back at its window's size")

    run.click_skin_control(game, "FormGame.xml", "bosskeybtn")
    e2e.wait_until(lambda: e2e.probe().window("Velmora") is None, "the game to hide")
    time.sleep(1)  # what was on its way when it hid
    result["hidden"] = tree.cpu_percent(CPU_S)


def entering_steps(records, submit_ms: float, pair: dict, login: dict, game_shown: dict) -> str:
    """The login windows' hides between the page's submit and the game window showing."""
    def hidden_at(window):
        found = first(records, lambda r: r["hwnd"] == window["hwnd"] and not r["visible"]
                      and r["t"] >= submit_ms)
        return found["t"] if found else None
    seen = sorted((at, what) for what, at in (("login browser window hidden", hidden_at(pair)),
                                              ("login window hidden", hidden_at(login)),
                                              ("game window shown", game_shown["t"]))
                  if at is not None)
    steps, since = [], submit_ms
    for at, what in seen:
        steps.append(f"{what} +{at - since:.0f} ms")
        since = at
    return "submit, " + ", ".join(steps)


# ---- the anchor

def app_window_session(portal: FloorPortal, result: dict):
    """The browser's app window: on the login page, on the game at the game window's page size,
    and at full screen."""
    e2e.wait_until(lambda: not e2e.chromium_processes(), "an earlier run's Chromium to end", 30)
    with AppWindow(portal, LOGIN_PATH, LOGIN_VIEW) as window:
        portal.wait_for_event(lambda e: e["type"] == "request" and e["page"] == "login",
                              "the app window's login page", window.since)
        time.sleep(SETTLE_S)
        result["login"] = window.tree().memory()
    with AppWindow(portal, GAME_URL_PATH, GAME_VIEW) as window:
        window.fit_game_page()
        time.sleep(SETTLE_S)
        origin = page_origin_on_screen()
        result["clicks"] = real_clicks(portal, origin)
        frames = count_frames(portal, "0", origin)
        result["game"] = {"frames": frames, **cost(window.tree(), frames)}
    with AppWindow(portal, GAME_URL_PATH) as window:
        view = window.page_view()
        time.sleep(SETTLE_S)
        frames = count_frames(portal, "0", page_origin_on_screen())
        result["full"] = {"frames": frames, "view": view, **cost(window.tree(), frames)}


def engine_view_figures() -> dict:
    """bench/engine_view: receive to paint on a 1437 x 866 page."""
    done = subprocess.run(["wine", "engine_view_bench.exe"], cwd=BUILD / "bin", capture_output=True,
                          text=True, env=e2e.wine_environment(), timeout=300, check=False)
    text = done.stdout
    found = re.search(r"receive to paint: median ([\d.]+) ms", text)
    return {"receive_to_paint_ms": float(found.group(1)) if found else None, "text": text}


def start_figures(rounds: int, portal: FloorPortal, figures, floors, floor_names, notes):
    client_watcher = Watcher("start", "--browser-class", e2e.BROWSER_CLASS)
    floor_watcher = Watcher("floor", "--top-class", FLOOR_CLASS)
    samples = {name: [] for name in ("client window", "client page", "floor window",
                                     "wine start", "browser alone")}
    try:
        for _ in range(rounds):
            window_s, page_s, switches = client_start(client_watcher)
            samples["client window"].append(window_s)
            samples["client page"].append(page_s)
            samples["floor window"].append(floor_window(floor_watcher)["start_s"])
            samples["wine start"].append(wine_start_s())
            samples["browser alone"].append(devtools_floor(portal, LOGIN_VIEW, switches,
                                                           portal.login_url)
                                            ["first_frame_ms"] / 1000)
        memory = floor_window(floor_watcher, velmora_imports())
    finally:
        client_watcher.stop()
        floor_watcher.stop()
    figures["start to login window visible"] = median(samples["client window"]) * 1000
    floors["start to login window visible"] = median(samples["floor window"]) * 1000
    figures["start to login page painted"] = median(samples["client page"]) * 1000
    floors["start to login page painted"] = (median(samples["wine start"]) +
                                             median(samples["browser alone"])) * 1000
    floors["working set at the login screen"] = memory["working_set_mb"]
    floor_names["start to login window visible"] = \
        "a minimal Win32 program under the same Wine, start to window"
    floor_names["start to login page painted"] = (
        "Wine's start of a process (median "
        f"{median(samples['wine start']) * 1000:.0f} ms) + the browser alone with the engine's "
        "switches, over its pipe, launch to first frame (median "
        f"{median(samples['browser alone']) * 1000:.0f} ms)")
    floor_names["working set at the login screen"] = \
        "the minimal program with Velmora.exe's DLL set loaded"
    notes.append(f"start rounds (s): {json.dumps(samples)}")
    notes.append(f"the engine's browser switches: {' '.join(switches)}")
    return switches


def exit_figures(rounds: int, portal: FloorPortal, switches: list, figures, floors, floor_names,
                 notes):
    watcher = Watcher("exit", "--browser-class", e2e.BROWSER_CLASS)
    exits = {"gone": [], "end": [], "stopped": [], "floor": []}
    try:
        for _ in range(rounds):
            gone_ms, end_ms = client_exit(watcher, stop_browser=False)
            exits["gone"].append(gone_ms)
            exits["end"].append(end_ms)
            exits["stopped"].append(client_exit(watcher, stop_browser=True)[1])
            exits["floor"].append(devtools_floor(portal, LOGIN_VIEW, switches, portal.login_url,
                                                 close=True)["close_ms"])
    finally:
        watcher.stop()
    figures["close click to login windows gone"] = median(exits["gone"])
    figures["close click to the client's end"] = median(exits["end"])
    floors["close click to the client's end"] = median(exits["floor"])
    figures["close click to the end, browser stopped"] = median(exits["stopped"])
    floor_names["close click to the client's end"] = \
        "the browser alone: Browser.close from a native DevTools client to its process's end"
    notes.append(f"exit rounds (ms): {json.dumps(exits)}")


def frame_floors(portal: FloorPortal, switches: list, figures, floors, floor_names, notes):
    with tempfile.TemporaryDirectory() as folder:
        frame = Path(folder) / "frame.jpg"
        raw = devtools_floor(portal, GAME_VIEW, switches, portal.login_url, clicks=CLICKS,
                             save_frame=frame)
        decode = decode_figures(frame)
    floors["click by X input to page handler, median"] = statistics.median(raw["click_ms"])
    floor_names["click by X input to page handler, median"] = \
        "raw DevTools input (press and release) from a native client to the handler"
    engine_decode = decode["engine"]
    figures["JPEG decode of one 1437x866 frame"] = engine_decode["reused_ms"]
    floors["JPEG decode of one 1437x866 frame"] = decode["native"]["reused_ms"]
    floor_names["JPEG decode of one 1437x866 frame"] = \
        "the host's libjpeg-turbo, native, on the same frame"
    notes.append(f"decode of the {engine_decode['width']}x{engine_decode['height']} frame "
                 f"into a fresh buffer: {engine_decode['fresh_ms']:.1f} ms")
    floors["frame received to painted, median"] = engine_decode["decode_blit_ms"]
    floor_names["frame received to painted, median"] = \
        "a Win32 program under the same Wine decoding that frame and putting it on its window"


def cost_figures(rounds: int, portal: FloorPortal, figures, anchors, notes):
    client, app = [], []
    for _ in range(rounds):
        client.append({})
        client_session(client[-1])
        app.append({})
        app_window_session(portal, app[-1])

    def over_rounds(results, *path):
        def pick(result):
            for key in path:
                result = result.get(key) if isinstance(result, dict) else None
            return result
        return median([pick(result) for result in results])

    for side, results in ((figures, client), (anchors, app)):
        for mode, label in (("game", "game window's size"), ("full", "full screen")):
            side[f"total CPU in game, {label}"] = over_rounds(results, mode, "cpu")
            side[f"CPU per shown frame, {label}"] = over_rounds(results, mode, "ms_per_frame")
            side[f"shown frames / page frames, {label}"] = over_rounds(results, mode, "frames",
                                                                       "ratio")
        side["frames shown per second, full screen"] = over_rounds(results, "full", "frames",
                                                                   "shown_fps")
        side["total memory (PSS) at login"] = over_rounds(results, "login", "pss_mb")
        side["total memory (PSS) in game"] = over_rounds(results, "game", "pss_mb")
        side["browser renderers at login"] = over_rounds(results, "login", "renderers")
        side["browser renderers in game"] = over_rounds(results, "game", "renderers")
        side["click by X input to page handler, median"] = median(
            [statistics.median(r["clicks"]) for r in results])
    for name in ("marker navigation to game window shown", "working set at the login screen",
                 "working set in game"):
        figures[name] = over_rounds(client, name)
    figures["total CPU hidden by boss key"] = median([sum(r["hidden"].values()) for r in client])
    figures["client CPU hidden by boss key"] = over_rounds(client, "hidden", "client")
    notes.append("login click to game window shown (ms): "
                 f"{[round(r['login click to game window shown']) for r in client]}")
    notes.extend(f"marker navigation, round {i + 1}: {r['entering steps']}"
                 for i, r in enumerate(client) if "entering steps" in r)
    for side, results in (("client", client), ("app window", app)):
        for mode in ("game", "full"):
            for i, result in enumerate(results):
                measured = result[mode]
                frames = measured["frames"]
                notes.append(
                    f"{side}, {'full screen' if mode == 'full' else 'game window size'}, "
                    f"round {i + 1}: {frames['shown_fps']:.1f} fps shown of the page's "
                    f"{frames['page_fps'] or 0:.1f}; CPU % of one core "
                    f"{process_tree.describe(measured['by_kind'])}; renderers "
                    f"{measured['renderers']} ({measured['renderer_pss_mb']:.0f} MB)")
        notes.append(f"{side} at login, renderers (MB): "
                     f"{[(r['login']['renderers'], round(r['login']['renderer_pss_mb'])) for r in results]}")
        for mode in ("login", "game"):
            notes.append(f"{side} PSS by process, {mode}, round 1 (MB): "
                         + process_tree.describe(results[0][mode]["pss_by_kind"]))
        notes.append(f"{side} clicks by X input, medians (ms): "
                     f"{[round(statistics.median(r['clicks']), 1) for r in results]}")
    notes.append("hidden by boss key, CPU % of one core: "
                 + " | ".join(process_tree.describe(r["hidden"]) for r in client))
    notes.append(f"app window at full screen: the page got {app[0]['full']['view']}")


def measure(rounds: int):
    figures, anchors, floors, floor_names, notes = {}, {}, {}, {}, []
    notes.append(f"load average at the start: {os.getloadavg()}")
    with FloorPortal() as portal:
        switches = start_figures(rounds, portal, figures, floors, floor_names, notes)
        exit_figures(rounds, portal, switches, figures, floors, floor_names, notes)
        frame_floors(portal, switches, figures, floors, floor_names, notes)
        cost_figures(rounds, portal, figures, anchors, notes)
    view = engine_view_figures()
    figures["frame received to painted, median"] = view["receive_to_paint_ms"]
    notes.append("engine view bench (1437x866 animated page): "
                 + "; ".join(line for line in view["text"].splitlines() if line.strip()))
    figures["Velmora.exe size"] = os.path.getsize(BUILD / "bin" / "Velmora.exe") / 2**20
    figures["Velmora-Setup.exe size"] = os.path.getsize(BUILD / "Velmora-Setup.exe") / 2**20
    notes.append(f"load average at the end: {os.getloadavg()}")
    return figures, anchors, floors, floor_names, notes


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3, help="interleaved rounds")
    args = parser.parse_args()
    print_table(*measure(args.rounds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
