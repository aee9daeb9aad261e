#!/usr/bin/env python3
"""Velmora's figures, each beside its floor measured in the same run.

Floors: a minimal Win32 program of the bench's own (start to window, and with
the client's DLL set, working set), the browser alone launched and driven by a
native DevTools client (launch to the first frame of the login page, raw input
to the page's handler), and the host's own libjpeg-turbo decoding the same
frame natively. The start figures take the median of interleaved rounds of
client and floors. Run it through bench/run-bench.sh (display with a window
manager, Wine prefix, recorder).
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
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

import e2e_session as e2e  # noqa: E402
from e2e_session import BUILD, ROOT, ClientRun, layout  # noqa: E402
from portal_server import LOGIN_PATH, PortalServer  # noqa: E402

FLOOR_CLASS = "VelmoraBenchFloor"
LOGIN_BROWSER_SIZE = "600x380"  # the login browser window's skin size
GAME_VIEW_SIZE = "1437x866"
CLICKS = 20
FRAME_MS = 5000
CPU_S = 5
FLOOR_ATTEMPTS = 3  # the floor client now and then gets no first frame


# ---- reading the windows from outside

def probe_json(*args):
    return e2e.run_probe(*args)


class Watcher:
    """velmora_probe --watch in the background: each change of a top-level window of one class."""

    def __init__(self, name: str, *args: str):
        self.file = BUILD / f"bench-watch-{name}.jsonl"
        # Straight into the file, not through scripts/wine-run, which hands the output over only
        # once the program has ended: the records are read while the watcher runs.
        with open(self.file, "w") as out:
            self.process = subprocess.Popen(
                ["wine", str(BUILD / "bin" / "velmora_probe.exe"), "--watch", "600000", *args],
                stdout=out, stderr=subprocess.DEVNULL, env=e2e.wine_environment())
        time.sleep(2)  # the watcher is up before anything it watches starts

    def records(self) -> list:
        return [json.loads(line) for line in self.file.read_text().splitlines()
                if line.startswith("{")]

    def wait_for(self, matches, what: str, timeout: float = 60):
        return e2e.wait_until(lambda: first(self.records(), matches), what, timeout)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def first(records, matches):
    return next((r for r in records if matches(r)), None)


def working_set_mb(pid: int) -> float:
    record = first(probe_json("--memory", str(pid)), lambda r: r["kind"] == "memory")
    return record["working_set"] / 2**20 if record else float("nan")


def prefix_processes(name: str) -> list:
    """Host processes of this build's Wine prefix whose program or script starts with `name`."""
    prefix = f"WINEPREFIX={e2e.wine_environment()['WINEPREFIX']}".encode()
    found = []
    for entry in Path("/proc").iterdir():
        try:
            argv = (entry / "cmdline").read_bytes().split(b"\0")[:2]
            environment = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if prefix in environment and any(Path(word.decode(errors="replace")).name.startswith(name)
                                         for word in argv):
            found.append(int(entry.name))
    return found


def cpu_percent(pids: dict) -> dict:
    """Each process's user and system time over CPU_S seconds, in % of one core."""
    def used(pid: int) -> int:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime
    before = {name: used(pid) for name, pid in pids.items()}
    time.sleep(CPU_S)
    return {name: 100 * (used(pid) - before[name]) / os.sysconf("SC_CLK_TCK") / CPU_S
            for name, pid in pids.items()}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# ---- floors

def velmora_imports() -> list:
    dump = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(BUILD / "bin" / "Velmora.exe")],
                          capture_output=True, text=True, check=True).stdout
    return re.findall(r"DLL Name: (\S+)", dump)


def floor_window(watcher: Watcher, dlls=()) -> dict:
    """The minimal program's start to its window on screen; its working set when given DLLs."""
    seen = {r["hwnd"] for r in watcher.records()}
    started = time.time()
    process = subprocess.Popen(["wine", str(BUILD / "bin" / "velmora_bench_window.exe"), *dlls],
                               env=e2e.wine_environment(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        shown = watcher.wait_for(lambda r: r["hwnd"] not in seen and r["visible"],
                                 "the floor program's window")
        result = {"start_s": shown["t"] / 1000 - started}
        if dlls:
            time.sleep(2)
            window = first(probe_json("--top-class", FLOOR_CLASS), lambda r: r["kind"] == "window")
            result["working_set_mb"] = working_set_mb(window["pid"]) if window else None
        return result
    finally:
        process.terminate()
        process.wait(timeout=30)
        e2e.wait_until(lambda: not first(probe_json("--top-class", FLOOR_CLASS),
                                         lambda r: r["kind"] == "window"),
                       "the floor program to end", 30)


class FloorPortal:
    """A demo portal of the floor's own, for the browser driven without the client."""

    def __enter__(self):
        self.server = PortalServer(0)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.host = e2e.portal_host()
        self.login_url = f"http://{self.host}{LOGIN_PATH}"
        return self

    def switches(self) -> list:
        return [f"--host-resolver-rules=MAP {self.host} 127.0.0.1:{self.server.port},"
                "MAP * ~NOTFOUND"]

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def devtools_floor(portal: FloorPortal, size: str, clicks: int = 0, save_frame: Path = None,
                   close: bool = False) -> dict:
    """The browser alone, driven by bench/floor/devtools_floor.mjs."""
    e2e.wait_until(lambda: not e2e.chromium_processes(), "an earlier run's Chromium to end", 30)
    command = ["node", "--experimental-websocket", "--no-warnings",
               str(ROOT / "bench" / "floor" / "devtools_floor.mjs"),
               "--url", portal.login_url, "--size", size, "--clicks", str(clicks)]
    if save_frame:
        command += ["--save-frame", str(save_frame)]
    if close:
        command += ["--close", "1"]
    for attempt in range(FLOOR_ATTEMPTS):
        done = subprocess.run(command + ["--", *portal.switches()], capture_output=True,
                              text=True, timeout=120, check=False)
        if done.returncode == 0:
            return json.loads(done.stdout.strip().splitlines()[-1])
        print(f"run-bench: attempt {attempt + 1}: {done.stderr.strip()}", file=sys.stderr)
    raise RuntimeError("the browser's floor client failed every attempt")


def native_decoder() -> Path:
    built = BUILD / "bench" / "native_jpeg_decode"
    source = ROOT / "bench" / "floor" / "native_jpeg_decode.c"
    if not built.exists() or built.stat().st_mtime < source.stat().st_mtime:
        built.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["gcc", "-O2", "-o", str(built), str(source), "-ljpeg"], check=True)
    return built


def decode_figures(frame: Path) -> dict:
    engine = subprocess.run([str(ROOT / "scripts" / "wine-run"),
                             str(BUILD / "bin" / "velmora_jpeg_bench.exe"), str(frame), "50"],
                            capture_output=True, text=True, env=e2e.wine_environment(),
                            timeout=120, check=True)
    native = subprocess.run([str(native_decoder()), str(frame), "50"], capture_output=True,
                            text=True, timeout=120, check=True)
    return {"engine": last_json(engine.stdout), "native": last_json(native.stdout)}


def last_json(text: str) -> dict:
    return json.loads([line for line in text.splitlines() if line.startswith("{")][-1])


# ---- the client

def client_start(watcher: Watcher) -> tuple:
    """Start to login window visible and to login page painted, in seconds."""
    with ClientRun() as run:
        start_ms = run.started_at * 1000
        _, login, pair = run.login_screen()
        records = watcher.records()
        shown = first(records, lambda r: r["hwnd"] == login["hwnd"] and r["visible"])
        painted = first(records, lambda r: r["what"] == "browser" and r["top"] == pair["hwnd"]
                        and r["painted"] and r["text"] == "Velmora - Login")
        return (shown["t"] - start_ms) / 1000, (painted["t"] - start_ms) / 1000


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


def frame_rates(run, browser) -> dict:
    since = run.event_count()
    counted = first(probe_json("--frame-code", browser["hwnd"], str(layout.FRAME_CODE_LEFT),
                               str(layout.FRAME_CODE_TOP), str(layout.FRAME_CODE_CELL),
                               str(layout.FRAME_CODE_BITS), str(FRAME_MS)),
                    lambda r: r["kind"] == "frames")
    rates = [e["fps"] for e in run.events(since) if e["type"] == "rate"]
    return {"counted": counted, "page_own_fps": statistics.median(rates) if rates else None}


def client_session(watcher: Watcher, figures: dict, notes: list):
    """One whole run: login screen, entering the game, the game view's frames, memory."""
    with ClientRun() as run:
        snapshot, login, pair = run.login_screen()
        time.sleep(2)
        figures["working set at the login screen"] = working_set_mb(login["pid"])

        click_ms = time.time() * 1000
        run.click_login_control(pair, snapshot, "login")
        snapshot, game = run.game_screen()
        records = watcher.records()
        game_shown = first(records, lambda r: r["hwnd"] == game["hwnd"] and r["visible"])
        submit = first(run.events(), lambda e: e["type"] == "submit")
        notes.append(f"login click to game window shown: {game_shown['t'] - click_ms:.0f} ms")
        if submit:
            figures["marker navigation to game window shown"] = game_shown["t"] - submit["t"]
            notes.append("marker navigation to game window shown, step by step: "
                         + entering_steps(records, submit["t"], pair, login, game_shown))
        else:
            notes.append("the login page's submit time did not arrive")

        browser = snapshot.browser_of(game)
        time.sleep(2)
        rates = frame_rates(run, browser)
        counted = rates["counted"]
        # Against the rate the page reports itself: one misread bit of the frame code makes its
        # advance, and so a rate taken from the code alone, jump by up to 255 frames.
        if rates["page_own_fps"]:
            figures["shown frames / page frames"] = counted["shown_fps"] / rates["page_own_fps"]
        notes.append(f"game view {counted['shown_fps']:.1f} fps shown, page's own rate "
                     f"{rates['page_own_fps']} fps; frame code read {counted['reads']} times, "
                     f"{counted['unreadable']} unreadable")
        figures["working set in game"] = working_set_mb(game["pid"])

        # The watcher's queries of the client's windows would count as the client's work.
        watcher.stop()
        # `wine Velmora.exe` is the client's own process; under Wine the host launcher relays
        # the browser's pipe, and wineserver serves every Win32 call the client makes.
        pids = {"client": run.process.pid,
                "launcher": first(prefix_processes("velmora_host_launcher.py"), bool),
                "wineserver": first(prefix_processes("wineserver"), bool)}
        pids = {name: pid for name, pid in pids.items() if pid}
        shown = cpu_percent(pids)
        run.click_skin_control(game, "FormGame.xml", "bosskeybtn")
        e2e.wait_until(lambda: e2e.probe().window("Velmora") is None, "the game to hide")
        time.sleep(1)  # what was on its way when it hid
        hidden = cpu_percent(pids)
        figures["client CPU in game, shown"] = shown["client"]
        figures["client CPU in game, hidden by boss key"] = hidden["client"]
        notes.append(f"CPU in % of one core over {CPU_S} s, shown / hidden: "
                     + "; ".join(f"{name} {shown[name]:.1f} / {hidden[name]:.1f}"
                                 for name in pids))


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


def engine_view_figures() -> dict:
    """bench/engine_view: receive to paint and click round trip on a 1437 x 866 page."""
    done = subprocess.run(["wine", "engine_view_bench.exe"], cwd=BUILD / "bin", capture_output=True,
                          text=True, env=e2e.wine_environment(), timeout=300, check=False)
    text = done.stdout

    def number(pattern: str):
        found = re.search(pattern, text)
        return float(found.group(1)) if found else None

    return {"receive_to_paint_ms": number(r"receive to paint: median ([\d.]+) ms"),
            "click_ms": number(r"click round trip.*?median ([\d.]+) ms"),
            "painted_ratio": number(r"\(([\d.]+) x page rate\)"),
            "text": text}


# ---- the table

# name: (unit, goal on the value, goal on the ratio to the floor)
ROWS = {
    "start to login window visible": ("ms", None, ("<=", 1.3)),
    "start to login page painted": ("ms", None, ("<=", 1.2)),
    "marker navigation to game window shown": ("ms", ("<=", 50), None),
    "frame received to painted, median": ("ms", ("<=", 10), None),
    "JPEG decode of one 1437x866 frame": ("ms", None, None),
    "click to page handler, median": ("ms", None, None),
    "shown frames / page frames": ("", (">=", 0.99), None),
    "working set at the login screen": ("MB", ("<=", 30), None),
    "working set in game": ("MB", ("<=", 30), None),
    "client CPU in game, shown": ("%", None, None),
    "client CPU in game, hidden by boss key": ("%", ("<=", 2), None),
    "close click to login windows gone": ("ms", ("<=", 100), None),
    "close click to the client's end": ("ms", ("<=", 3000), None),
    "close click to the end, browser stopped": ("ms", ("<=", 3000), None),
    "Velmora.exe size": ("MB", ("<=", 2), None),
    "Velmora-Setup.exe size": ("MB", None, None),
}


def meets(value, goal) -> bool:
    sense, bound = goal
    return value <= bound if sense == "<=" else value >= bound


def print_table(figures: dict, floors: dict, floor_names: dict, notes: list):
    print(f"{'figure':40} {'client':>10} {'floor':>10} {'ratio':>7}  goal")
    for name, (unit, goal, ratio_goal) in ROWS.items():
        value, floor = figures.get(name), floors.get(name)
        ratio = value / floor if value is not None and floor else None
        cells = [f"{'-':>10}" if v is None else f"{v:10.2f}" if v < 10 else f"{v:10.1f}"
                 for v in (value, floor)]
        ratio_text = f"{ratio:6.2f}x" if ratio is not None else f"{'-':>7}"
        verdicts = []
        if goal:
            verdicts.append(f"{goal[0]} {goal[1]} {unit}"
                            + ("" if value is None else " ok" if meets(value, goal) else " MISSED"))
        if ratio_goal:
            verdicts.append(f"{ratio_goal[0]} {ratio_goal[1]}x floor"
                            + ("" if ratio is None else " ok" if meets(ratio, ratio_goal)
                               else " MISSED"))
        print(f"{name:40} {cells[0]} {cells[1]} {ratio_text}  {unit:3} {'; '.join(verdicts)}")
    for name, what in floor_names.items():
        print(f"floor of {name}: {what}")
    for note in notes:
        print(f"note: {note}")


def measure(rounds: int):
    figures, floors, floor_names, notes = {}, {}, {}, []
    client_watcher = Watcher("client", "--browser-class", e2e.BROWSER_CLASS)
    floor_watcher = Watcher("floor", "--top-class", FLOOR_CLASS)
    try:
        with FloorPortal() as portal:
            samples = {"client window": [], "client page": [], "floor window": [],
                       "floor page": []}
            for _ in range(rounds):
                samples["floor window"].append(floor_window(floor_watcher)["start_s"])
                samples["floor page"].append(devtools_floor(portal, LOGIN_BROWSER_SIZE)
                                             ["first_frame_ms"] / 1000)
                window_s, page_s = client_start(client_watcher)
                samples["client window"].append(window_s)
                samples["client page"].append(page_s)
            figures["start to login window visible"] = median(samples["client window"]) * 1000
            floors["start to login window visible"] = median(samples["floor window"]) * 1000
            figures["start to login page painted"] = median(samples["client page"]) * 1000
            floors["start to login page painted"] = median(samples["floor page"]) * 1000
            floor_names["start to login window visible"] = \
                "a minimal Win32 program under the same Wine, start to window"
            floor_names["start to login page painted"] = \
                "the browser alone, driven by a native DevTools client, launch to first frame"
            notes.append(f"start rounds (s): {json.dumps(samples)}")

            exits = {"gone": [], "end": [], "stopped": [], "floor": []}
            for _ in range(rounds):
                gone_ms, end_ms = client_exit(client_watcher, stop_browser=False)
                exits["gone"].append(gone_ms)
                exits["end"].append(end_ms)
                exits["stopped"].append(client_exit(client_watcher, stop_browser=True)[1])
                exits["floor"].append(devtools_floor(portal, LOGIN_BROWSER_SIZE, close=True)
                                      ["close_ms"])
            figures["close click to login windows gone"] = median(exits["gone"])
            figures["close click to the client's end"] = median(exits["end"])
            floors["close click to the client's end"] = median(exits["floor"])
            figures["close click to the end, browser stopped"] = median(exits["stopped"])
            floor_names["close click to the client's end"] = \
                "the browser alone: Browser.close from a native DevTools client to its process's end"
            notes.append(f"exit rounds (ms): {json.dumps(exits)}")

            with tempfile.TemporaryDirectory() as folder:
                frame = Path(folder) / "frame.jpg"
                raw = devtools_floor(portal, GAME_VIEW_SIZE, clicks=CLICKS, save_frame=frame)
                decode = decode_figures(frame)
            floors["click to page handler, median"] = statistics.median(raw["click_ms"])
            floor_names["click to page handler, median"] = \
                "raw DevTools input (press and release) from a native client to the handler"
            engine_decode = decode["engine"]
            figures["JPEG decode of one 1437x866 frame"] = engine_decode["reused_ms"]
            floors["JPEG decode of one 1437x866 frame"] = decode["native"]["reused_ms"]
            floor_names["JPEG decode of one 1437x866 frame"] = \
                "the host's libjpeg-turbo, native, on the same frame"
            notes.append(f"decode of the {engine_decode['width']}x{engine_decode['height']} frame "
                         f"into a fresh buffer: {engine_decode['fresh_ms']:.1f} ms")
            floors["frame received to painted, median"] = engine_decode["reused_ms"]
            floor_names["frame received to painted, median"] = \
                "the engine's decode of a frame of that size (the part no paint can skip)"

        memory = floor_window(floor_watcher, velmora_imports())
        floors["working set at the login screen"] = memory["working_set_mb"]
        floor_names["working set at the login screen"] = \
            "the minimal program with Velmora.exe's DLL set loaded"

        floor_watcher.stop()  # its queries would count as the client's work below
        client_session(client_watcher, figures, notes)
    finally:
        client_watcher.stop()
        floor_watcher.stop()

    view = engine_view_figures()
    figures["frame received to painted, median"] = view["receive_to_paint_ms"]
    figures["click to page handler, median"] = view["click_ms"]
    notes.append("engine view bench (1437x866 animated page): "
                 + "; ".join(line for line in view["text"].splitlines() if line.strip()))
    if view["painted_ratio"] is not None:
        notes.append(f"engine view bench: painted {view['painted_ratio']:.2f} x the page's rate")
    figures["Velmora.exe size"] = os.path.getsize(BUILD / "bin" / "Velmora.exe") / 2**20
    figures["Velmora-Setup.exe size"] = os.path.getsize(BUILD / "Velmora-Setup.exe") / 2**20
    return figures, floors, floor_names, notes


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3, help="interleaved start rounds")
    args = parser.parse_args()
    print_table(*measure(args.rounds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
