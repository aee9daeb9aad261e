"""The end-to-end harness: the real client under Wine against the demo portal.

A ClientRun starts the portal (in this process), then Velmora.exe with the
engine pointed at the portal and the shell's browser pointed at the URL
recorder; it reads the client's windows with velmora_probe.exe, drives it
with real X input (xdotool) and takes screenshots (ImageMagick's import).
It needs a display (DISPLAY) and the Wine variables that scripts/wine-env.sh
sets; scripts/run-tests.sh provides both, and points Wine's browser launcher
at the recorder.

A scenario that fails while its client runs leaves the client's log
(VELMORA_ENGINE_LOG), its output, its windows and a screenshot of the test
desktop in build/test-evidence/<test id>/, and the failure names them.
"""

import getpass
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("VELMORA_BUILD_DIR", ROOT / "build")).resolve()
SKINS = ROOT / "skin"
EVIDENCE = BUILD / "test-evidence"
sys.path.insert(0, str(ROOT / "tools" / "demo_portal"))

import layout  # noqa: E402
from portal_server import GAME_PATH, LOGIN_PATH, PortalServer, browser_switches  # noqa: E402

BROWSER_CLASS = os.environ.get("VELMORA_BROWSER_CLASS", "VelmoraBrowserWindow")
START_TIMEOUT = 60.0  # a cold Wine prefix and a first Chromium start are slow
STEP_TIMEOUT = 20.0


def portal_host() -> str:
    cache = BUILD / "CMakeCache.txt"
    for line in cache.read_text().splitlines() if cache.exists() else []:
        if line.startswith("VELMORA_PORTAL_HOST:"):
            return line.split("=", 1)[1]
    return "www.velmora.example"


def wine_environment(**extra) -> dict:
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", str(BUILD / "wineprefix"))
    env.setdefault("WINEARCH", "win32")
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe=")
    env.update(extra)
    return env


def windows_path(path: Path) -> str:
    """The path as Wine's programs see it: the host's root is drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def profile_folder() -> Path:
    """The client's profile: the roaming application-data folder of the build's Wine prefix."""
    return (Path(wine_environment()["WINEPREFIX"]) / "drive_c" / "users" / getpass.getuser()
            / "AppData" / "Roaming")


def wait_until(condition, what: str, timeout: float = STEP_TIMEOUT, interval: float = 0.2):
    """Polls condition until it returns something true; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def settled(read, what: str, timeout: float = STEP_TIMEOUT, interval: float = 0.3):
    """Polls read until two reads in a row agree (a move or a load has finished)."""
    previous = object()
    def same_twice():
        nonlocal previous
        current = read()
        agreed = current == previous
        previous = current
        return (current,) if agreed else None
    return wait_until(same_twice, what, timeout, interval)[0]


# ---------------------------------------------------------------- the probe

@dataclass
class Snapshot:
    """One run of the probe: the screen, the client's windows, the tray."""
    screen: dict = field(default_factory=dict)
    windows: list = field(default_factory=list)
    browsers: list = field(default_factory=list)
    tray: list = field(default_factory=list)

    def windows_captioned(self, caption: str, visible_only: bool = True) -> list:
        return [w for w in self.windows
                if w["caption"] == caption and (w["visible"] or not visible_only)]

    def window(self, caption: str, visible_only: bool = True):
        found = self.windows_captioned(caption, visible_only)
        return found[0] if found else None

    def browsers_of(self, top: dict) -> list:
        return [b for b in self.browsers if b["top"] == top["hwnd"]]

    def browser_of(self, top: dict):
        found = self.browsers_of(top) if top else []
        return found[0] if found else None

    def tray_icons(self) -> list:
        return [t for t in self.tray if t["class"] == "__winex11_tray_icon" and t["visible"]]


def run_probe(*args: str) -> list:
    command = [str(ROOT / "scripts" / "wine-run"), str(BUILD / "bin" / "velmora_probe.exe"), *args]
    done = subprocess.run(command, capture_output=True, text=True, env=wine_environment(),
                          timeout=60, check=False)
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]


def probe() -> Snapshot:
    snapshot = Snapshot()
    for record in run_probe("--browser-class", BROWSER_CLASS):
        kind = record["kind"]
        if kind == "screen":
            snapshot.screen = record
        elif kind == "window":
            snapshot.windows.append(record)
        elif kind == "browser":
            snapshot.browsers.append(record)
        elif kind == "tray":
            snapshot.tray.append(record)
    return snapshot


def paint(browser: dict):
    """What the player sees of a browser child window, else what it painted."""
    if not browser:
        return None
    return browser.get("painted_on_screen") or browser.get("painted")


def _rgb(paint_record: dict) -> tuple:
    value = int(paint_record["mean_rgb"], 16)
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def shows_portal_page(browser: dict) -> bool:
    """The portal's night-blue pages: detailed, dark, more blue than red."""
    measured = paint(browser)
    if not measured or measured["distinct_colors"] < 8:
        return False
    red, green, blue = _rgb(measured)
    return max(red, green, blue) < 120 and blue > red


def shows_error_page(browser: dict) -> bool:
    """The client's load-error page: black text on white."""
    measured = paint(browser)
    return bool(measured) and not measured["uniform"] and min(_rgb(measured)) > 200


def rect_size(rect: list) -> tuple:
    return (rect[2] - rect[0], rect[3] - rect[1])


# ------------------------------------------------------------ X input and screen

def xdotool(*args: str) -> None:
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def pointer_at() -> tuple:
    done = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                          text=True, check=True, timeout=30)
    where = dict(line.split("=", 1) for line in done.stdout.splitlines() if "=" in line)
    return int(where["X"]), int(where["Y"])


def move_to(x: int, y: int) -> None:
    # --sync waits for the pointer to move, which it never does when it is there already.
    if pointer_at() != (x, y):
        xdotool("mousemove", "--sync", str(x), str(y))


def click_at(x: int, y: int, hold: float = 0.0) -> float:
    """A click; with `hold`, the button stays down that long, as a player's does. Returns the
    time (time.time()) just before the button went down."""
    move_to(x, y)
    time.sleep(0.1)  # let Wine see the pointer arrive before the button goes down
    pressed = time.time()
    if not hold:
        xdotool("click", "1")
        return pressed
    xdotool("mousedown", "1")
    time.sleep(hold)
    xdotool("mouseup", "1")
    return pressed


def park_pointer() -> None:
    """Puts the pointer back in the middle of the screen, where the display starts it: a window
    test that runs after a scenario must not find it where the scenario left it (on the full-screen
    bar's place, say, which reveals the bar)."""
    width, height = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                   text=True, check=True, timeout=30).stdout.split()
    move_to(int(width) // 2, int(height) // 2)


def drag(start: tuple, end: tuple) -> None:
    xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    xdotool("mousedown", "1")
    for step in range(1, 11):
        x = start[0] + (end[0] - start[0]) * step // 10
        y = start[1] + (end[1] - start[1]) * step // 10
        xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(0.03)
    xdotool("mouseup", "1")


def press(key: str) -> None:
    xdotool("key", key)


def type_text(text: str) -> None:
    xdotool("type", "--delay", "40", text)


def screenshot(name: str, folder: Path = None) -> Path:
    """Saves the whole screen as PNG in folder (default VELMORA_E2E_SHOTS, else the build's
    e2e-shots)."""
    folder = folder or Path(os.environ.get("VELMORA_E2E_SHOTS", BUILD / "e2e-shots"))
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / f"{name}.png"
    subprocess.run(["import", "-window", "root", str(path)], check=True, timeout=30)
    return path


def prefix_processes(program) -> list:
    """Host processes whose command line names this build's Wine prefix, of the programs for which
    program(words) holds."""
    prefix = wine_environment()["WINEPREFIX"]
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            argv = (entry / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        words = [word.decode(errors="replace") for word in argv if word]
        if words and any(prefix in w for w in words) and program(words):
            found.append(int(entry.name))
    return found


def chromium_processes() -> list:
    """Host processes of a Chromium whose profile lies in this build's Wine prefix."""
    return prefix_processes(lambda words: "chrom" in Path(words[0]).name)


def end_stray_browsers() -> None:
    """Kills the browsers and host launchers a dead client left behind, so that the scenarios after
    the one that failed on them find the profile free."""
    for pid in prefix_processes(lambda words: "chrom" in Path(words[0]).name
                                or any(w.endswith("velmora_host_launcher.py") for w in words)):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    wait_until(lambda: not chromium_processes(), "the stray browser to be killed", 10)


# ------------------------------------------------------------- the client run

class ClientRun:
    """Velmora.exe against a fresh demo portal (or the given portal), for one scenario: the build's
    own, or the one in program_folder (which needs the engine's host launcher beside it under
    Wine)."""

    def __init__(self, program_folder: Path = BUILD / "bin", portal: PortalServer = None):
        self.program_folder = program_folder
        self.portal = portal or PortalServer(0)
        self._portal_thread = threading.Thread(target=self.portal.serve_forever, daemon=True)
        self._work = tempfile.TemporaryDirectory(prefix="velmora-e2e-")
        self.url_record = Path(self._work.name) / "opened-urls.log"
        self.log = Path(self._work.name) / "client.log"
        self.engine_log = Path(self._work.name) / "engine.log"
        self.process = None
        self.started_at = None

    # ---- life cycle

    def __enter__(self):
        wait_until(lambda: not chromium_processes(), "an earlier run's Chromium to end", 30)
        self._portal_thread.start()
        # A portal may serve sites of its own beside the portal's (other_hosts).
        switches = browser_switches(portal_host(), self.portal.port,
                                    *getattr(self.portal, "other_hosts", ()))
        env = wine_environment(VELMORA_BROWSER_ARGS=switches,
                               VELMORA_URL_RECORD=str(self.url_record),
                               VELMORA_ENGINE_LOG=windows_path(self.engine_log))
        self.started_at = time.time()
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(["wine", "Velmora.exe"], cwd=self.program_folder, env=env,
                                            stdout=log, stderr=subprocess.STDOUT)
        return self

    def __exit__(self, exc_type, exc, traceback):
        # The frame that holds the with-block: the test's own, or a helper's of the test.
        scenario = traceback.tb_frame if traceback else sys._getframe(1)
        try:
            evidence = self._keep_evidence(exc, scenario) if exc else None
            if self.process.poll() is None:
                self._end_client()
            if evidence:
                self._keep_logs(evidence)
            else:
                self._check_the_browser_ended(scenario)
        finally:
            park_pointer()
            self.portal.shutdown()
            self.portal.server_close()
            self._work.cleanup()
        return False

    def _end_client(self):
        # The scenario failed or left the client running. `wine Velmora.exe` becomes the
        # client's own process, so ending it by its id ends the client.
        self.process.terminate()
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=15)

    # ---- what a failure leaves

    def _check_the_browser_ended(self, scenario) -> None:
        """The browser ends with the client, however the client ends; one that outlived it would
        hold the profile of the next run's."""
        try:
            wait_until(lambda: not chromium_processes(), "the browser to end with the client", 10)
        except AssertionError as failure:
            self._keep_logs(self._keep_evidence(failure, scenario))
            end_stray_browsers()
            failure.add_note("the harness killed that browser and its launcher")
            raise

    def _keep_evidence(self, failure: BaseException, scenario) -> Path:
        """The desktop, the client's windows, the processes of this prefix and what the portal saw,
        as the failure left them; the logs follow once the client has ended. The failure names
        where they are."""
        test = scenario.f_locals.get("self")
        folder = EVIDENCE / (test.id() if isinstance(test, unittest.TestCase) else "client-run")
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        state = self.process.poll()
        kept = [f"the client was {'still running' if state is None else f'gone, exit code {state}'}"]
        for keep in (self._take_desktop, self._take_windows, self._take_processes,
                     self._take_portal_events):
            try:
                kept.append(str(keep(folder)))
            except (OSError, subprocess.SubprocessError) as error:
                kept.append(f"{keep.__name__} failed: {error}")
        kept += [str(folder / self.engine_log.name), str(folder / self.log.name)]
        failure.add_note("evidence of the failure:\n  " + "\n  ".join(kept))
        return folder

    @staticmethod
    def _take_desktop(folder: Path) -> Path:
        return screenshot("desktop", folder)

    @staticmethod
    def _take_windows(folder: Path) -> Path:
        path = folder / "windows.txt"
        records = run_probe("--browser-class", BROWSER_CLASS)
        path.write_text("".join(json.dumps(record) + "\n" for record in records))
        return path

    @staticmethod
    def _take_processes(folder: Path) -> Path:
        """The host processes of this build's Wine prefix: the launcher and the browser among
        them."""
        path = folder / "processes.txt"
        listing = subprocess.run(["ps", "-eo", "pid,ppid,etime,args"], capture_output=True,
                                 text=True, check=True, timeout=30).stdout.splitlines()
        prefix = wine_environment()["WINEPREFIX"]
        path.write_text("\n".join([listing[0]] + [line for line in listing if prefix in line]) + "\n")
        return path

    def _take_portal_events(self, folder: Path) -> Path:
        """What the portal saw: each request by page, and what its pages reported."""
        path = folder / "portal-events.txt"
        path.write_text("".join(json.dumps(event) + "\n" for event in self.events()))
        return path

    def _keep_logs(self, folder: Path) -> None:
        for log in (self.engine_log, self.log):
            if log.exists():
                shutil.copy(log, folder / log.name)
            else:
                (folder / log.name).write_text("(the client wrote nothing here)\n")

    def wait_for_exit(self, timeout: float = STEP_TIMEOUT) -> int:
        return self.process.wait(timeout=timeout)

    # ---- what the portal and the recorder saw

    def events(self, since: int = 0) -> list:
        return self.portal.events.since(since)

    def event_count(self) -> int:
        return len(self.portal.events.since(0))

    def wait_for_event(self, matches, what: str, since: int = 0, timeout: float = STEP_TIMEOUT):
        return wait_until(lambda: next((e for e in self.events(since) if matches(e)), None),
                          what, timeout)

    def page_requests(self, page: str) -> int:
        return sum(1 for e in self.events() if e["type"] == "request" and e["page"] == page)

    def opened_urls(self) -> list:
        if not self.url_record.exists():
            return []
        return [line.split("\t", 1)[1] for line in self.url_record.read_text().splitlines()
                if "\t" in line]

    # ---- the client's windows

    def login_screen(self, timeout: float = START_TIMEOUT):
        """Waits for the login pair with the login page painted; returns (snapshot, login, browser window)."""
        def ready():
            snapshot = probe()
            login = snapshot.window("Velmora")
            pair = snapshot.window("LoginBrowser")
            browser = snapshot.browser_of(pair)
            # An empty text is a window that did not answer in time: the client is still busy
            # (closing a game window takes it a moment under Wine).
            if login and pair and shows_portal_page(browser) and browser["text"]:
                return snapshot, login, pair
            return None
        return wait_until(ready, "the login window and the painted login page", timeout)

    def game_screen(self, exclude: tuple = (), timeout: float = STEP_TIMEOUT):
        """Waits for a visible game window (one not in exclude) showing the game page."""
        def ready():
            snapshot = probe()
            for window in snapshot.windows_captioned("Velmora"):
                browser = snapshot.browser_of(window)
                if window["hwnd"] in exclude or not browser:
                    continue
                if shows_portal_page(browser) and browser["text"].startswith("Velmora |"):
                    return snapshot, window
            return None
        return wait_until(ready, "the game window with the game page", timeout)

    # ---- clicking by page and skin coordinates

    @staticmethod
    def click_in_browser(browser: dict, point: tuple) -> None:
        left, top = browser["client_rect"][:2]
        click_at(left + point[0], top + point[1])

    @staticmethod
    def click_skin_control(window: dict, skin: str, name: str, hold: float = 0.0) -> float:
        from skin_layout import control_center
        left, top, right, bottom = window["client_rect"]
        x, y = control_center(SKINS / skin, (right - left, bottom - top), name)
        return click_at(left + x, top + y, hold)

    def click_login_control(self, pair: dict, snapshot: Snapshot, name: str) -> None:
        self.click_in_browser(snapshot.browser_of(pair), layout.LOGIN[name].center)


__all__ = ["ClientRun", "GAME_PATH", "LOGIN_PATH", "layout", "probe", "paint", "press",
           "rect_size", "screenshot", "shows_error_page", "shows_portal_page", "type_text",
           "wait_until", "chromium_processes", "click_at", "drag", "move_to", "settled",
            "profile_folder", "windows_path", "wine_environment", "pointer_at", "xdotool"]
