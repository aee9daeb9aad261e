#!/usr/bin/env python3
"""Reports what a test's browser and its host launcher offer to other
programs: listening sockets, and the launcher's link folder.

Usage: host_listeners.py OUT MARKER. The browser's processes are those whose
command line names MARKER (their profile); the launcher is their parent. OUT
gets one line per finding:
  browsers <n>
  launchers <n>
  tcp <pid> <port>             a TCP socket of theirs in LISTEN
  link-left <path>             the link folder the client named is still there
  unix <pid> <mode> <path>     a listening Unix socket, with its folder's mode
"""
import os
import stat
import sys


def cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().split(b"\0")
    except OSError:
        return []


def environment(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
    except OSError:
        return {}


def parent(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return 0


def socket_inodes(pid):
    inodes = set()
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except OSError:
        pass
    return inodes


def tcp_listeners():
    """inode -> port of every TCP socket in LISTEN."""
    found = {}
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A":
                    found[fields[9]] = int(fields[1].rsplit(":", 1)[1], 16)
    return found


def unix_listeners():
    """inode -> path of every listening Unix socket with a path."""
    found = {}
    with open("/proc/net/unix") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if int(fields[3], 16) & 0x10000 and len(fields) > 7:
                found[fields[6]] = fields[7]
    return found


def main():
    out, marker = sys.argv[1], sys.argv[2].encode()
    browsers = [p for p in os.listdir("/proc") if p.isdigit() and any(marker in w for w in cmdline(p))]
    launchers = {str(parent(p)) for p in browsers}
    launchers = {p for p in launchers if any(b"velmora_host_launcher" in w for w in cmdline(p))}
    tcp, unix = tcp_listeners(), unix_listeners()
    lines = [f"browsers {len(browsers)}", f"launchers {len(launchers)}"]
    for pid in browsers + sorted(launchers):
        for inode in socket_inodes(pid):
            if inode in tcp:
                lines.append(f"tcp {pid} {tcp[inode]}")
            if inode in unix:
                path = unix[inode]
                mode = stat.S_IMODE(os.stat(os.path.dirname(path)).st_mode) if path.startswith("/") else 0
                lines.append(f"unix {pid} {mode:o} {path}")
    for pid in launchers:
        folder = environment(pid).get(b"VELMORA_LAUNCHER_LINK", b"").decode()
        if folder and os.path.lexists(folder):
            lines.append(f"link-left {folder}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
