#!/usr/bin/env python3
"""Starts the host's browser for a client running under Wine, and ends it.

A Wine program cannot hold a usable handle to a host process, and the
browser outlives a Wine process that exits or is killed. So the client starts
this launcher with the port of a loopback link; the launcher starts the
browser in a process group of its own and ends that group as soon as the link
drops, whichever way the client went.

Lines on the link, client to launcher:  "arg <word>" ..., "start", later "stop".
Launcher to client: "uid <n>" first, then "pid <n>" or "error <text>",
"exited <code>" when the browser ends by itself, "done" after a stop.
"""
import os
import select
import signal
import socket
import subprocess
import sys
import time

GRACE_SECONDS = 2.0


def end_group(child):
    """Ends the browser and every process it started, gently first."""
    if child.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, GRACE_SECONDS), (signal.SIGKILL, GRACE_SECONDS)):
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            if child.poll() is not None:
                break
            time.sleep(0.02)
    # The group may hold helpers that outlive the main process.
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def read_lines(link, pending):
    data = link.recv(65536)
    if not data:
        return None
    pending.extend(data)
    lines = []
    while b"\n" in pending:
        line, _, rest = bytes(pending).partition(b"\n")
        pending[:] = rest
        lines.append(line.decode("utf-8", "replace"))
    return lines


def main():
    link = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
    link.settimeout(None)
    link.sendall(f"uid {os.getuid()}\n".encode())
    args, pending, child = [], bytearray(), None
    while child is None:
        lines = read_lines(link, pending)
        if lines is None:
            return
        for line in lines:
            if line.startswith("arg "):
                args.append(line[4:])
            elif line == "start":
                try:
                    child = subprocess.Popen(args, start_new_session=True, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                except OSError as error:
                    link.sendall(f"error {error}\n".encode())
                    return
                link.sendall(f"pid {child.pid}\n".encode())
    try:
        while True:
            readable, _, _ = select.select([link], [], [], 0.2)
            if child.poll() is not None:
                link.sendall(f"exited {child.returncode}\n".encode())
                return
            if readable:
                lines = read_lines(link, pending)
                if lines is None or "stop" in lines:
                    end_group(child)
                    if lines is not None:
                        link.sendall(b"done\n")
                    return
    except OSError:
        pass
    finally:
        end_group(child)


if __name__ == "__main__":
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    main()
