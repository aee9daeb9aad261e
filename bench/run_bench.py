#!/usr/bin/env python3
"""Velmora's figures from one run of the client against the demo portal.

Prints start to login window visible, start to login page painted, login
click to game window shown, marker navigation to game window shown, the game
view's frame rate against the page's own, the click round trip, the client's
working set at the login screen and in game, its processor use in game while
shown and while hidden by the boss key, and the sizes of the executable and
of the installer.
Run it through bench/run-bench.sh (display, Wine prefix, recorder).
"""

import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

import e2e_session as e2e  # noqa: E402
from e2e_session import BUILD, ROOT, ClientRun, layout, probe  # noqa: E402

GOALS = {
    "start to login window visible": ("s", 0.3, "<="),
    "start to login page painted": ("s", 1.0, "<="),
    "login click to game window shown": ("ms", None, None),
    "marker navigation to game window shown": ("ms", 50, "<="),
    "game view frames per second": ("fps", None, None),
    "shown frames / page frames": ("", 0.9, ">="),
    "click round trip, median": ("ms", 20, "<="),
    "working set at the login screen": ("MB", 30, "<="),
    "working set in game": ("MB", 30, "<="),
    "client CPU in game, shown": ("% of a core", None, None),
    "client CPU in game, hidden by the boss key": ("% of a core", 2, "<="),
    "Velmora.exe size": ("MB", 2, "<="),
    "Velmora-Setup.exe size": ("MB", None, None),
}
CLICKS = 20
FRAME_MS = 5000
CPU_S = 5


def probe_json(*args):
    return e2e.run_probe(*args)


def watch_records(path: Path) -> list:
    return [json.loads(line) for line in path.read_text().splitlines() if line.startswith("{")]


def first(records, matches):
    return next((r for r in records if matches(r)), None)


def working_set_mb(pid: int) -> float:
    record = first(probe_json("--memory", str(pid)), lambda r: r["kind"] == "memory")
    return record["working_set"] / 2**20 if record else float("nan")


def cpu_percent(pid: int, seconds: float) -> float:
    """The process's user and system time over `seconds`, as a share of one core."""
    def used() -> int:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime
    before = used()
    time.sleep(seconds)
    return 100 * (used() - before) / os.sysconf("SC_CLK_TCK") / seconds


def click_round_trips(run, browser) -> tuple:
    left, top = browser["client_rect"][:2]
    trips, tool = [], []
    for index in range(CLICKS):
        x, y = 300 + 40 * index, 300 + 10 * (index % 5)
        e2e.move_to(left + x, top + y)
        time.sleep(0.15)
        since = run.event_count()
        before = time.time() * 1000
        e2e.xdotool("click", "1")
        tool.append(time.time() * 1000 - before)
        event = run.wait_for_event(lambda e: e["type"] == "pointerdown", "the click", since)
        trips.append(event["t"] - before)
    return trips, tool


def frame_rates(run, browser) -> dict:
    since = run.event_count()
    counted = first(probe_json("--frame-code", browser["hwnd"], str(layout.FRAME_CODE_LEFT),
                               str(layout.FRAME_CODE_TOP), str(layout.FRAME_CODE_CELL),
                               str(layout.FRAME_CODE_BITS), str(FRAME_MS)),
                    lambda r: r["kind"] == "frames")
    rates = [e["fps"] for e in run.events(since) if e["type"] == "rate"]
    return {"counted": counted, "page_own_fps": statistics.median(rates) if rates else None}


def measure() -> dict:
    figures, notes = {}, []
    watch_file = BUILD / "bench-watch.jsonl"
    # Straight into the file, not through scripts/wine-run, which hands the output over only
    # once the program has ended: the records are read while the watcher runs.
    with open(watch_file, "w") as out:
        watcher = subprocess.Popen(
            ["wine", str(BUILD / "bin" / "velmora_probe.exe"),
             "--watch", "120000", "--browser-class", e2e.BROWSER_CLASS],
            stdout=out, stderr=subprocess.DEVNULL, env=e2e.wine_environment())
    time.sleep(2)  # the watcher is up before the client starts
    try:
        with ClientRun() as run:
            start_ms = run.started_at * 1000
            snapshot, login, pair = run.login_screen()
            records = watch_records(watch_file)
            shown = first(records, lambda r: r["hwnd"] == login["hwnd"] and r["visible"])
            painted = first(records, lambda r: r["what"] == "browser" and r["top"] == pair["hwnd"]
                            and r["painted"] and r["text"] == "Velmora - Login")
            figures["start to login window visible"] = (shown["t"] - start_ms) / 1000
            figures["start to login page painted"] = (painted["t"] - start_ms) / 1000
            time.sleep(2)
            figures["working set at the login screen"] = working_set_mb(login["pid"])

            click_ms = time.time() * 1000
            run.click_login_control(pair, snapshot, "login")
            snapshot, game = run.game_screen()
            records = watch_records(watch_file)
            game_shown = first(records, lambda r: r["hwnd"] == game["hwnd"] and r["visible"])
            submit = first(run.events(), lambda e: e["type"] == "submit")
            figures["login click to game window shown"] = game_shown["t"] - click_ms
            if submit:
                figures["marker navigation to game window shown"] = game_shown["t"] - submit["t"]
            else:
                notes.append("the login page's submit time did not arrive")

            browser = snapshot.browser_of(game)
            time.sleep(2)
            rates = frame_rates(run, browser)
            counted = rates["counted"]
            figures["game view frames per second"] = counted["shown_fps"]
            # Against the rate the page reports itself: one misread bit of the frame code makes
            # its advance, and so a rate taken from the code alone, jump by up to 255 frames.
            if rates["page_own_fps"]:
                figures["shown frames / page frames"] = counted["shown_fps"] / rates["page_own_fps"]
            notes.append(f"page's own rate {rates['page_own_fps']} fps; frame code read "
                         f"{counted['reads']} times, {counted['unreadable']} unreadable, "
                         f"page rate from the code {counted['page_fps']:.1f} fps")

            trips, tool = click_round_trips(run, browser)
            figures["click round trip, median"] = statistics.median(trips)
            notes.append(f"click round trip p90 {sorted(trips)[int(len(trips) * 0.9) - 1]:.1f} ms "
                         f"over {len(trips)} clicks; xdotool itself takes "
                         f"{statistics.median(tool):.1f} ms (included)")
            figures["working set in game"] = working_set_mb(game["pid"])

            # The watcher's queries of the client's windows would count as the client's work.
            watcher.terminate()
            watcher.wait(timeout=30)
            # `wine Velmora.exe` is the client's own host process.
            figures["client CPU in game, shown"] = cpu_percent(run.process.pid, CPU_S)
            run.click_skin_control(game, "FormGame.xml", "bosskeybtn")
            e2e.wait_until(lambda: probe().window("Velmora") is None, "the game to hide")
            time.sleep(1)  # what was on its way when it hid
            figures["client CPU in game, hidden by the boss key"] = cpu_percent(
                run.process.pid, CPU_S)
            notes.append(f"a small Win32 program's working set under this Wine: "
                         f"{working_set_mb(0):.1f} MB (the probe's own)")
    finally:
        watcher.terminate()
        watcher.wait(timeout=30)
    figures["Velmora.exe size"] = os.path.getsize(BUILD / "bin" / "Velmora.exe") / 2**20
    figures["Velmora-Setup.exe size"] = os.path.getsize(BUILD / "Velmora-Setup.exe") / 2**20
    return figures, notes


def main() -> int:
    figures, notes = measure()
    print(f"{'figure':42} {'value':>10}  goal")
    for name, (unit, goal, sense) in GOALS.items():
        value = figures.get(name)
        shown = f"{value:10.3f}" if isinstance(value, float) else f"{'-':>10}"
        target = f"{sense} {goal} {unit}" if goal is not None else unit
        verdict = ""
        if value is not None and goal is not None:
            verdict = "  ok" if (value <= goal if sense == "<=" else value >= goal) else "  MISSED"
        print(f"{name:42} {shown}  {target}{verdict}")
    for note in notes:
        print(f"note: {note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
