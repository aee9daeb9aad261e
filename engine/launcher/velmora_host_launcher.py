#!/usr/bin/env python3
"""Starts the host's browser for a client running under Wine, relays its
DevTools pipe to the client, and ends the browser when the client goes.

A Wine program cannot hand a host process its pipe handles, and the browser
outlives a Wine process that exits or is killed. So the client names a fresh
folder in the launcher's environment (VELMORA_LAUNCHER_LINK, which other users
cannot read). The launcher makes that folder with mode 0700, so that no other
user may enter it, and two FIFOs in it: "to-client" and "from-client", which
the client opens as files. Once the client is in, both names and the folder
are removed: the link is then two pipes that only the client and the launcher
hold. The launcher starts the browser in a process group of its own with
--remote-debugging-pipe on descriptors 3 (commands in) and 4 (messages out),
then copies bytes both ways. When either side ends, or the client's process
is gone (Wine's server may keep the client's end of the link open after it),
the browser is asked to close and given a few seconds to do so by itself,
which is when it writes its profile (the player's sign-in among it); only
then is the whole group ended and the link closed.

Lines on the link, client to launcher: "velmora-client", then "arg <word>"
..., "start". Launcher to client: "uid <n>", "client <host pid it watches, 0
for none>", then "pid <n>" or "error <text>".
After "pid" the link carries the pipe's bytes unchanged.
"""
import fcntl
import os
import select
import signal
import sys
import time

LINK_VARIABLE = "VELMORA_LAUNCHER_LINK"
CLIENT_GREETING = "velmora-client"
# The client opens the link as soon as it appears; a client that never does
# has given up on this launcher.
CLIENT_WAIT_SECONDS = 10.0
GRACE_SECONDS = 1.0
# How long a browser asked to close may take to write its profile and end.
CLOSE_SECONDS = 2.0
# Our own command, ending first whatever part of a command the client left unfinished: the
# browser takes a stray part for one malformed message and answers it with an error.
BROWSER_CLOSE = b'\0{"id":2147483647,"method":"Browser.close"}\0'
POLL_SECONDS = 0.5
CHUNK = 256 * 1024
# Bytes held for a side that reads slower than the other writes; past this
# the relay stops reading from the writer until the reader catches up.
MAX_BUFFERED = 1024 * 1024
PIPE_BYTES = 1024 * 1024


class ClientGone(Exception):
    pass


def close_browser(child, to_browser, from_browser):
    """Asks the browser to close and gives it CLOSE_SECONDS to end by itself, reading what it
    still says so that it never waits on a full pipe. Nothing here blocks, not even on a browser
    that reads nothing. A stopped browser is let run on (SIGCONT): only a running one can close."""
    try:
        os.killpg(child.pid, signal.SIGCONT)
    except ProcessLookupError:
        return
    os.set_blocking(to_browser, False)
    request, reading = BROWSER_CLOSE, True
    deadline = time.monotonic() + CLOSE_SECONDS
    while child.poll() is None and time.monotonic() < deadline:
        wait = max(0.0, min(deadline - time.monotonic(), 0.05))
        readable, writable, _ = select.select([from_browser] if reading else [],
                                              [to_browser] if request else [], [], wait)
        if writable:
            try:
                os.write(to_browser, request)  # shorter than PIPE_BUF: all of it or nothing
                request = b""
            except BlockingIOError:
                pass
            except OSError:
                request = b""  # the browser has closed its end: it is on its way out
        if readable:
            reading = bool(os.read(from_browser, CHUNK))


def end_group(child):
    """Ends the browser and every process it started, gently first, and
    also when the group has been stopped (SIGSTOP), which holds SIGTERM."""
    for sig in (signal.SIGTERM, signal.SIGCONT):
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            return
    deadline = time.monotonic() + GRACE_SECONDS
    while time.monotonic() < deadline and child.poll() is None:
        time.sleep(0.02)
    # The group may hold helpers that outlive the main process.
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    child.wait()


def client_alive(pid):
    """True while the client's host process runs (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def holders_of(fd):
    """The processes other than this one that hold the pipe `fd` is an end
    of, as far as /proc shows them (only our own user's)."""
    target = os.fstat(fd)
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) == os.getpid():
            continue
        try:
            for entry in os.listdir(f"/proc/{pid}/fd"):
                held = os.stat(f"/proc/{pid}/fd/{entry}")
                if (held.st_dev, held.st_ino) == (target.st_dev, target.st_ino):
                    found.append(int(pid))
                    break
        except OSError:
            continue
    return found


def client_process(link_in):
    """The client's own host process: of the holders of the link, the one
    that is not Wine's server (which holds every handle's end too); 0 when
    it cannot be told."""
    for pid in holders_of(link_in):
        try:
            if not os.path.basename(os.readlink(f"/proc/{pid}/exe")).startswith("wineserver"):
                return pid
        except OSError:
            continue
    return 0


def make_fifo(path):
    os.mkfifo(path, 0o600)
    return path


def widen(fd):
    try:
        fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, PIPE_BYTES)
    except (OSError, AttributeError):
        pass


def open_link(folder):
    """Lays the link in `folder` and waits, bounded, for the client to open
    it. Returns our two ends (reading from the client, writing to it); the
    folder is gone however it ends."""
    # Made here, with nothing in it, or not at all: a folder of that name that
    # is already there is none of ours.
    os.mkdir(folder, 0o700)
    names = []
    try:
        from_client = os.open(make_fifo(os.path.join(folder, ".from-client")),
                              os.O_RDONLY | os.O_NONBLOCK)
        # A writer of our own until the client's, so that the reader waits
        # for the client instead of seeing the end at once; and a reader of
        # our own on the other FIFO, so that opening it never waits.
        held_writer = os.open(os.path.join(folder, ".from-client"), os.O_WRONLY | os.O_NONBLOCK)
        held_reader = os.open(make_fifo(os.path.join(folder, ".to-client")), os.O_RDWR)
        for name in ("to-client", "from-client"):
            os.rename(os.path.join(folder, "." + name), os.path.join(folder, name))
            names.append(os.path.join(folder, name))
        widen(from_client)
        widen(held_reader)
        greeting = bytearray()
        deadline = time.monotonic() + CLIENT_WAIT_SECONDS
        while not greeting.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([from_client], [], [], left)[0]:
                raise TimeoutError("the client did not open the link")
            greeting.extend(os.read(from_client, 64))
            if len(greeting) > 64:
                raise ValueError("the client did not greet")
        if greeting.decode("utf-8", "replace").strip() != CLIENT_GREETING:
            raise ValueError("the client did not greet")
        os.close(held_writer)
        to_client = os.open(names[0], os.O_WRONLY | os.O_NONBLOCK)
        os.close(held_reader)
        return from_client, to_client
    finally:
        for name in names + [os.path.join(folder, ".from-client"),
                             os.path.join(folder, ".to-client")]:
            try:
                os.unlink(name)
            except FileNotFoundError:
                pass
        os.rmdir(folder)


def send_line(fd, line):
    data = (line + "\n").encode()
    while data:
        select.select([], [fd], [], POLL_SECONDS)
        try:
            data = data[os.write(fd, data):]
        except BlockingIOError:
            pass


def read_lines(client_pid, link_in, pending):
    """The lines the client has sent by now; None once it has left."""
    while not select.select([link_in], [], [], POLL_SECONDS)[0]:
        if client_pid and not client_alive(client_pid):
            raise ClientGone()
    data = os.read(link_in, 65536)
    if not data:
        return None
    pending.extend(data)
    lines = []
    while b"\n" in pending:
        line, _, rest = bytes(pending).partition(b"\n")
        pending[:] = rest
        lines.append(line.decode("utf-8", "replace"))
    return lines


def receive_command_line(client_pid, link_in):
    """The browser's words, up to "start"; None when the client leaves. Bytes
    past "start" are none: the client waits for the pid first."""
    args, pending = [], bytearray()
    while True:
        lines = read_lines(client_pid, link_in, pending)
        if lines is None:
            return None
        for line in lines:
            if line.startswith("arg "):
                args.append(line[4:])
            elif line == "start":
                return args


class Browser:
    """The browser's process, in a session and process group of its own."""

    def __init__(self, pid):
        self.pid = pid
        self.status = None

    def poll(self):
        """Its exit status once it has ended, else None."""
        if self.status is None:
            ended, status = os.waitpid(self.pid, os.WNOHANG)
            if ended:
                self.status = status
        return self.status

    def wait(self):
        if self.status is None:
            self.status = os.waitpid(self.pid, 0)[1]
        return self.status


def start_browser(args):
    """Spawned rather than through subprocess, whose import alone is a good part of
    this program's start, which the player waits for."""
    # The browser keeps its two pipe ends and nothing else of ours, also what Wine left us.
    for fd in os.listdir("/proc/self/fd"):
        if int(fd) > 2:
            try:
                os.set_inheritable(int(fd), False)
            except OSError:
                pass  # the listing's own descriptor, closed by now
    # Above 4 first, so that putting one end on 3 cannot overwrite the other.
    ends = [fcntl.fcntl(end, fcntl.F_DUPFD_CLOEXEC, 5) for end in os.pipe() + os.pipe()]
    commands_in, commands_out, messages_in, messages_out = ends
    try:
        pid = os.posix_spawnp(args[0], args, os.environ, setsid=True, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
            (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
            (os.POSIX_SPAWN_DUP2, commands_in, 3),
            (os.POSIX_SPAWN_DUP2, messages_out, 4)])
    except OSError:
        for end in (commands_out, messages_in):
            os.close(end)
        raise
    finally:
        os.close(commands_in)
        os.close(messages_out)
    return Browser(pid), commands_out, messages_in


def relay(client_pid, link_in, link_out, child, to_browser, from_browser):
    """Copies bytes both ways until either side ends. Nothing here blocks, so
    the client's process is looked at every POLL_SECONDS however busy the
    browser keeps the link, and however full the client leaves it."""
    for fd in (link_in, link_out, to_browser):
        os.set_blocking(fd, False)
    to_browser_waiting, to_client_waiting = bytearray(), bytearray()
    looked = time.monotonic()
    while child.poll() is None:
        if time.monotonic() - looked >= POLL_SECONDS:
            looked = time.monotonic()
            if client_pid and not client_alive(client_pid):
                raise ClientGone()
        readers = ([link_in] if len(to_browser_waiting) < MAX_BUFFERED else []) + \
                  ([from_browser] if len(to_client_waiting) < MAX_BUFFERED else [])
        writers = ([to_browser] if to_browser_waiting else []) + \
                  ([link_out] if to_client_waiting else [])
        readable, writable, _ = select.select(readers, writers, [], POLL_SECONDS)
        for source, waiting in ((link_in, to_browser_waiting), (from_browser, to_client_waiting)):
            if source in readable:
                data = read_some(source)
                if data is not None and not data:
                    return
                waiting.extend(data or b"")
        for sink, waiting in ((to_browser, to_browser_waiting), (link_out, to_client_waiting)):
            if sink in writable:
                del waiting[:write_some(sink, waiting)]


def read_some(fd):
    """What `fd` has, b"" at its end; None when it has nothing yet."""
    try:
        return os.read(fd, CHUNK)
    except BlockingIOError:
        return None


def write_some(fd, waiting):
    """How many of the waiting bytes `fd` took; none when it would block."""
    try:
        return os.write(fd, bytes(waiting[:CHUNK]))
    except BlockingIOError:
        return 0


def main():
    folder = os.environ.pop(LINK_VARIABLE, "")
    if not folder:
        sys.exit("velmora_host_launcher: started without the client's link")
    try:
        link_in, link_out = open_link(folder)
    except (OSError, ValueError) as error:
        sys.exit(f"velmora_host_launcher: no link to the client: {error}")
    client_pid = client_process(link_in)
    send_line(link_out, f"uid {os.getuid()}")
    send_line(link_out, f"client {client_pid}")
    try:
        args = receive_command_line(client_pid, link_in)
    except ClientGone:
        return
    if args is None:
        return
    try:
        child, to_browser, from_browser = start_browser(args)
    except OSError as error:
        send_line(link_out, f"error {error}")
        return
    send_line(link_out, f"pid {child.pid}")
    try:
        relay(client_pid, link_in, link_out, child, to_browser, from_browser)
    except (OSError, ClientGone):
        pass
    finally:
        close_browser(child, to_browser, from_browser)
        os.close(to_browser)
        end_group(child)
        os.close(link_out)
        os.close(link_in)


if __name__ == "__main__":
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    main()
