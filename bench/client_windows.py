"""Reading the client's windows and processes from outside, for the benchmark: the probe,
its watcher of window changes, working sets, and the processes of the build's Wine prefix."""

import json
import subprocess
import time
from pathlib import Path

import e2e_session as e2e
from e2e_session import BUILD

import process_tree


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
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


def first(records, matches):
    return next((r for r in records if matches(r)), None)


def working_set_mb(pid: int) -> float:
    record = first(probe_json("--memory", str(pid)), lambda r: r["kind"] == "memory")
    return record["working_set"] / 2**20 if record else float("nan")


def prefix_processes(name: str) -> list:
    """Host processes of this build's Wine prefix whose program or script (any word of the
    command line: an interpreter may take switches before it) starts with `name`."""
    prefix = f"WINEPREFIX={e2e.wine_environment()['WINEPREFIX']}".encode()
    return [pid for pid in process_tree.all_pids()
            if any(Path(word).name.startswith(name) for word in process_tree.arguments(pid))
            and prefix in process_tree.environment(pid)]
