#!/usr/bin/env python3
"""Starts the host's browser for a client running under Wine, relays its
DevTools pipe to the client, and ends the browser when the client goes.

A Wine program cannot hand a host process its pipe handles, and the browser
outlives a Wine process that exits or is killed. So the client starts this
launcher with the port of a loopback link, its own host process id (0 when
unknown), and a secret in the environment (VELMORA_LAUNCHER_SECRET, which
other users cannot read). The launcher opens
the link with that secret, so the client knows it is talking to us; starts
the browser in a process group of its own with --remote-debugging-pipe on
descriptors 3 (commands in) and 4 (messages out); then copies bytes both
ways. When either side ends, or the client's process is gone (Wine's server
may keep the client's end of the link open after it), the browser is asked
to close and given a few seconds to do so by itself, which is when it writes
its profile (the player's sign-in among it); only then is the whole group
ended and the link closed.

Lines on the link, launcher to client: "velmora-launcher <secret>", "uid <n>",
then "pid <n>" or "error <text>". Client to launcher: "arg <word>" ...,
"start". After "pid" the link carries the pipe's bytes unchanged.
"""
import os
import select
import signal
import socket
import subprocess
import sys
import time

SECRET_VARIABLE = "VELMORA_LAUNCHER_SECRET"
GRACE_SECONDS = 1.0
# How long a browser asked to close may take to write its profile and end.
CLOSE_SECONDS = 2.0
# Our own command, ending first whatever part of a command the client left unfinished: the
# browser takes a stray part for one malformed message and answers it with an error.
BROWSER_CLOSE = b'\0{"id":2147483647,"method":"Browser.close"}\0'
POLL_SECONDS = 0.5
CHUNK = 256 * 1024
# Bytes for a browser that has stopped reading; past this the client waits.
MAX_BUFFERED = 64 * 1024 * 1024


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


class ClientGone(Exception):
    pass


def client_alive(pid):
    """True while the client's host process runs (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def wait_readable(client_pid, link):
    """Waits for the link to be readable; gives up once the client has gone."""
    while not select.select([link], [], [], POLL_SECONDS)[0]:
        if client_pid and not client_alive(client_pid):
            raise ClientGone()


def read_lines(client_pid, link, pending):
    wait_readable(client_pid, link)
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


def receive_command_line(client_pid, link):
    """The browser's words, up to "start"; None when the client leaves. Bytes
    past "start" are none: the client waits for the pid first."""
    args, pending = [], bytearray()
    while True:
        lines = read_lines(client_pid, link, pending)
        if lines is None:
            return None
        for line in lines:
            if line.startswith("arg "):
                args.append(line[4:])
            elif line == "start":
                return args


def start_browser(args):
    commands_in, commands_out = os.pipe()
    messages_in, messages_out = os.pipe()

    def put_pipe_on_3_and_4():
        # Copies first: the pipes' own numbers may be 3 or 4. The browser
        # keeps these two and nothing else of ours.
        read_end, write_end = os.dup(commands_in), os.dup(messages_out)
        os.dup2(read_end, 3)
        os.dup2(write_end, 4)
        os.closerange(5, os.sysconf("SC_OPEN_MAX"))

    try:
        child = subprocess.Popen(args, start_new_session=True, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 close_fds=False, preexec_fn=put_pipe_on_3_and_4)
    finally:
        os.close(commands_in)
        os.close(messages_out)
    return child, commands_out, messages_in


def relay(client_pid, link, child, to_browser, from_browser):
    """Copies bytes both ways until either side ends. Nothing here blocks, so
    the client's process is looked at every POLL_SECONDS however busy the
    browser keeps the link, and however full the client leaves it."""
    os.set_blocking(to_browser, False)
    link.setblocking(False)
    to_browser_waiting, to_client_waiting = bytearray(), bytearray()
    looked = time.monotonic()
    while child.poll() is None:
        if time.monotonic() - looked >= POLL_SECONDS:
            looked = time.monotonic()
            if client_pid and not client_alive(client_pid):
                raise ClientGone()
        readers = ([link] if len(to_browser_waiting) < MAX_BUFFERED else []) + \
                  ([from_browser] if len(to_client_waiting) < MAX_BUFFERED else [])
        writers = ([to_browser] if to_browser_waiting else []) + ([link] if to_client_waiting else [])
        readable, writable, _ = select.select(readers, writers, [], POLL_SECONDS)
        if link in readable:
            data = link.recv(CHUNK)
            if not data:
                return
            to_browser_waiting.extend(data)
        if from_browser in readable:
            data = os.read(from_browser, CHUNK)
            if not data:
                return
            to_client_waiting.extend(data)
        if to_browser in writable:
            del to_browser_waiting[:write_some(lambda b: os.write(to_browser, b), to_browser_waiting)]
        if link in writable:
            del to_client_waiting[:write_some(link.send, to_client_waiting)]


def write_some(write, waiting):
    """How many of the waiting bytes `write` took; none when it would block."""
    try:
        return write(bytes(waiting[:CHUNK]))
    except BlockingIOError:
        return 0


def main():
    secret = os.environ.pop(SECRET_VARIABLE, "")
    if not secret:
        sys.exit("velmora_host_launcher: started without the client's secret")
    port, client_pid = int(sys.argv[1]), int(sys.argv[2])
    link = socket.create_connection(("127.0.0.1", port), timeout=10)
    link.settimeout(None)
    # Small messages (input, acks) go out at once, not after the peer's delayed ack.
    link.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    link.sendall(f"velmora-launcher {secret}\n".encode())
    link.sendall(f"uid {os.getuid()}\n".encode())
    try:
        args = receive_command_line(client_pid, link)
    except ClientGone:
        return
    if args is None:
        return
    try:
        child, to_browser, from_browser = start_browser(args)
    except OSError as error:
        link.sendall(f"error {error}\n".encode())
        return
    link.sendall(f"pid {child.pid}\n".encode())
    try:
        relay(client_pid, link, child, to_browser, from_browser)
    except (OSError, ClientGone):
        pass
    finally:
        close_browser(child, to_browser, from_browser)
        os.close(to_browser)
        end_group(child)
        link.close()


if __name__ == "__main__":
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    main()
