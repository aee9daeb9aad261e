"""The floors the client's figures stand beside, each measured in the same run: a minimal
Win32 program (start to window, working set with the client's DLL set, Wine's start of a
process), the browser alone driven over its pipe by a native DevTools client with the engine's
own switches, and the decoders on a frame."""

import json
import re
import subprocess
import sys
import threading
import time
from pathlib import Path

import e2e_session as e2e
from e2e_session import BUILD, ROOT
from portal_server import LOGIN_PATH, PortalServer

import process_tree
from client_windows import Watcher, first, prefix_processes, probe_json, working_set_mb

FLOOR_CLASS = "VelmoraBenchFloor"
FLOOR_ATTEMPTS = 3  # the floor client now and then gets no first frame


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


def wine_start_s() -> float:
    """Wine's start of a process: from `wine program` to the program's entry point."""
    started = time.time()
    done = subprocess.run(["wine", str(BUILD / "bin" / "velmora_bench_window.exe"),
                           "--start-time"], env=e2e.wine_environment(), capture_output=True,
                          text=True, timeout=60, check=True)
    return last_json(done.stdout)["started_ms"] / 1000 - started


class FloorPortal:
    """A demo portal of the bench's own, for the browser driven without the client and for the
    app window."""

    def __enter__(self):
        self.server = PortalServer(0)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.host = e2e.portal_host()
        self.login_url = f"http://{self.host}{LOGIN_PATH}"
        return self

    def switches(self) -> list:
        return [f"--host-resolver-rules=MAP {self.host} 127.0.0.1:{self.server.port},"
                "MAP * ~NOTFOUND"]

    def event_count(self) -> int:
        return len(self.server.events.since(0))

    def events(self, since: int = 0) -> list:
        return self.server.events.since(since)

    def wait_for_event(self, matches, what: str, since: int = 0):
        return e2e.wait_until(lambda: first(self.events(since), matches), what)

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def engine_switches() -> list:
    """The switches the running client's engine started its browser with, but the portal's
    address rules."""
    launcher = first(prefix_processes("velmora_host_launcher.py"), bool)
    browser = first(sorted(process_tree.descendants([launcher]) - {launcher}),
                    lambda pid: process_tree.kind(pid, {}) == "browser")
    words = process_tree.arguments(browser)[1:] if browser else []
    return [w for w in words if not w.startswith("--host-resolver-rules")]


def devtools_floor(portal: FloorPortal, size: tuple, switches: list, url: str, clicks: int = 0,
                   save_frame: Path = None, close: bool = False) -> dict:
    """The browser alone, driven by bench/floor/devtools_floor.mjs; with close, ended by
    Browser.close, timed."""
    e2e.wait_until(lambda: not e2e.chromium_processes(), "an earlier run's Chromium to end", 30)
    command = ["node", str(ROOT / "bench" / "floor" / "devtools_floor.mjs"), "--url", url,
               "--size", f"{size[0]}x{size[1]}", "--clicks", str(clicks)]
    if save_frame:
        command += ["--save-frame", str(save_frame)]
    if close:
        command += ["--close", "1"]
    for attempt in range(FLOOR_ATTEMPTS):
        done = subprocess.run(command + ["--", *switches, *portal.switches()],
                              capture_output=True, text=True, timeout=120, check=False)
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
