#!/usr/bin/env python3
"""Another user trying the host launcher's link: for SECONDS it watches the
client's temporary folder for the launcher's link folders, and tries to enter
each, to open its FIFOs for reading and for writing, and to make a link folder
of its own there first.

Usage: link_intruder.py TEMP OUT SECONDS, run as another user. OUT gets
"seen <n>", "entered <n>" (a link folder listed, or one of its FIFOs opened),
"made <n>" (a folder of ours made in TEMP)."""
import os
import sys
import time


def tried(action):
    try:
        action()
        return True
    except OSError:
        return False


def main():
    temp, out, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    seen, entered, made = set(), 0, 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            names = [n for n in os.listdir(temp) if n.startswith("velmora-link-")]
        except OSError:
            names = []
        for name in names:
            seen.add(name)
            folder = os.path.join(temp, name)
            entered += tried(lambda: os.listdir(folder))
            for fifo, mode in (("from-client", os.O_WRONLY), ("to-client", os.O_RDONLY)):
                entered += tried(lambda: os.close(os.open(os.path.join(folder, fifo),
                                                          mode | os.O_NONBLOCK)))
        made += tried(lambda: os.mkdir(os.path.join(temp, f"velmora-link-{os.getpid()}")))
    with open(out, "w") as f:
        f.write(f"seen {len(seen)}\nentered {entered}\nmade {made}\n")


if __name__ == "__main__":
    main()
