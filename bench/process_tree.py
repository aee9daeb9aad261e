"""What a set of host processes costs, read from /proc: processor time over a
while, proportional memory (PSS), and the browser's processes by kind.

A player pays for every process the client brings up: the client itself, the
host launcher, Wine's server and each of the browser's processes. The browser's
own app window is measured the same way, so that the two stand side by side.
"""

import os
import time
from collections import Counter
from pathlib import Path

TICKS = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid) -> list:
    return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()


def _used_ticks(pid) -> int:
    fields = _stat_fields(pid)
    return int(fields[11]) + int(fields[12])  # utime, stime


def all_pids() -> list:
    return [int(entry.name) for entry in Path("/proc").iterdir() if entry.name.isdigit()]


def environment(pid: int) -> list:
    """The process's environment as "NAME=value" bytes."""
    try:
        return Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
    except OSError:
        return []


def arguments(pid: int) -> list:
    """The process's command line as it was started."""
    try:
        return [word.decode(errors="replace")
                for word in Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0") if word]
    except OSError:
        return []


def command_words(pid: int) -> list:
    """The process's command line in words, also for the browser's child processes, which
    rewrite theirs into one string."""
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode(
            errors="replace").split()
    except OSError:
        return []


def descendants(roots) -> set:
    """The roots and every process below them."""
    children = {}
    for pid in all_pids():
        try:
            children.setdefault(int(_stat_fields(pid)[1]), []).append(pid)
        except (OSError, IndexError):
            pass
    found, todo = set(), [root for root in roots if root]
    while todo:
        pid = todo.pop()
        if pid not in found:
            found.add(pid)
            todo.extend(children.get(pid, []))
    return found


def kind(pid: int, names: dict) -> str:
    """The browser's process type ("browser", "gpu-process", "renderer", a utility's service),
    or the name the caller gave the process."""
    if pid in names:
        return names[pid]
    words = command_words(pid)
    types = [w.split("=", 1)[1] for w in words if w.startswith("--type=")]
    if not types:
        return "browser"
    service = [w.rsplit(".", 1)[-1] for w in words if w.startswith("--utility-sub-type=")]
    return service[0] if service else types[0]


def pss_mb(pid: int) -> float:
    try:
        for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


class Tree:
    """A measured set of processes: the browser's (found below `roots`) and the named others."""

    def __init__(self, roots, names: dict):
        self.names = {pid: name for pid, name in names.items() if pid}
        self.roots = list(roots)

    def pids(self) -> set:
        return descendants(self.roots) | set(self.names)

    def cpu_percent(self, seconds: float) -> dict:
        """Processor time of the whole tree over `seconds`, in % of one core, by kind."""
        def sample(pids):
            found = {}
            for pid in pids:
                try:
                    found[pid] = _used_ticks(pid)
                except (OSError, IndexError):
                    pass
            return found
        before = sample(self.pids())
        started = time.monotonic()
        time.sleep(seconds)
        after = sample(self.pids() | set(before))
        elapsed = time.monotonic() - started
        by_kind = Counter()
        for pid, ticks in after.items():
            by_kind[kind(pid, self.names)] += 100 * (ticks - before.get(pid, 0)) / TICKS / elapsed
        return dict(by_kind)

    def memory(self) -> dict:
        """PSS of the whole tree and by kind, and the browser's renderers: how many and their
        PSS."""
        by_kind, renderers = Counter(), 0
        for pid in self.pids():
            name = kind(pid, self.names)
            by_kind[name] += pss_mb(pid)
            renderers += name == "renderer"
        return {"pss_mb": sum(by_kind.values()), "pss_by_kind": dict(by_kind),
                "renderers": renderers, "renderer_pss_mb": by_kind["renderer"]}


def x_server_pid() -> int:
    """The Xvfb that scripts/with-display.sh started for this run, a child of one of our
    ancestors (0 on a display of the caller's): it serves the client and the app window alike."""
    ancestors, pid = set(), os.getpid()
    while pid > 1:
        ancestors.add(pid)
        pid = int(_stat_fields(pid)[1])
    for pid in all_pids():
        try:
            parent = int(_stat_fields(pid)[1])
        except (OSError, IndexError):
            continue
        words = command_words(pid)
        if parent in ancestors and words and Path(words[0]).name == "Xvfb":
            return pid
    return 0


def describe(values: dict) -> str:
    return ", ".join(f"{name} {value:.0f}" for name, value in
                     sorted(values.items(), key=lambda item: -item[1]) if value >= 0.5)
