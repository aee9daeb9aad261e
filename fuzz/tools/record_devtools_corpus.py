#!/usr/bin/env python3
"""Records what the host's Chromium sends over --remote-debugging-pipe while it
opens a small page the way the engine does (auto-attach, document fetch
interception, screencast, a title binding, a window.open), and writes each
distinct kind of message as one seed of the DevTools message fuzzer, and a
run of them as one seed of the NUL framer's.

  fuzz/tools/record_devtools_corpus.py [chromium]

Screencast frames are at a tiny viewport so that their seeds stay small.
"""
import http.server
import json
import os
import pathlib
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE.parent / "corpus"
PAGE = (b"<title>Seed</title><body style='background:#c33'>"
        b"<script>__velmoraTitle(document.title);"
        b"window.open('http://www.velmora.example/x?client=2#f','w','width=80,popup');"
        b"</script>")


class PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, *args):
        pass


def serve_page():
    """A local server for the page: documents from data: URLs are never paused."""
    server = http.server.HTTPServer(("127.0.0.1", 0), PageHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_port}/game?client=3"


class Pipe:
    def __init__(self, browser):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.profile = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        args = [browser, "--headless=new", "--remote-debugging-pipe", "--no-first-run",
                "--user-data-dir=" + self.profile.name, "about:blank"]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(
            args, pass_fds=(3, 4), start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: (os.dup2(to_browser_read, 3), os.dup2(from_browser_write, 4)))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0

    def send(self, method, params=None, session=None):
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")

    def read(self, seconds):
        """The raw messages that arrive within `seconds`."""
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            if select.select([self.from_browser], [], [], left)[0]:
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    break
                self.buffer += chunk
            while b"\0" in self.buffer:
                message, self.buffer = self.buffer.split(b"\0", 1)
                yield message

    def close(self):
        # The browser's own helper processes share its session.
        os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        self.profile.cleanup()


def record(browser):
    page = serve_page()
    pipe = Pipe(browser)
    raw = []
    try:
        pipe.send("Target.setAutoAttach",
                  {"autoAttach": True, "waitForDebuggerOnStart": True, "flatten": True})
        pipe.send("Target.createTarget", {"url": "about:blank"})
        session = None
        for message in pipe.read(10):
            raw.append(message)
            parsed = json.loads(message)
            # Headless Chromium attaches its own UI targets too.
            if (parsed.get("method") == "Target.attachedToTarget"
                    and parsed["params"]["targetInfo"]["type"] == "page"):
                session = parsed["params"]["sessionId"]
                break
        if not session:
            sys.exit("record: the browser attached no page")
        for method, params in [
                ("Page.enable", {}),
                ("Runtime.enable", {}),
                ("Runtime.addBinding", {"name": "__velmoraTitle"}),
                ("Fetch.enable", {"patterns": [
                    {"urlPattern": "*", "resourceType": "Document", "requestStage": "Request"},
                    {"urlPattern": "*", "resourceType": "Document", "requestStage": "Response"}]}),
                ("Emulation.setDeviceMetricsOverride",
                 {"width": 16, "height": 12, "deviceScaleFactor": 1, "mobile": False}),
                ("Page.startScreencast", {"format": "jpeg", "quality": 10, "maxWidth": 16,
                                          "maxHeight": 12, "everyNthFrame": 1}),
                ("Runtime.runIfWaitingForDebugger", {}),
                ("Page.navigate", {"url": page}),
                ("Nonexistent.method", {})]:
            pipe.send(method, params, session)
        for message in pipe.read(6):
            raw.append(message)
            parsed = json.loads(message)
            if parsed.get("method") == "Fetch.requestPaused":
                pipe.send("Fetch.continueRequest", {"requestId": parsed["params"]["requestId"]},
                          session)
            elif parsed.get("method") == "Page.screencastFrame":
                pipe.send("Page.screencastFrameAck", {"sessionId": parsed["params"]["sessionId"]},
                          session)
    finally:
        pipe.close()
    return raw


def kind(message):
    parsed = json.loads(message)
    if "method" in parsed:
        at_response = "responseStatusCode" in parsed.get("params", {})
        return parsed["method"] + ("-response" if at_response else "")
    return "error" if "error" in parsed else "reply"


def main():
    browser = sys.argv[1] if len(sys.argv) > 1 else "/usr/bin/chromium"
    raw = record(browser)
    messages = CORPUS / "devtools_message"
    messages.mkdir(parents=True, exist_ok=True)
    kept = {}
    for message in raw:
        # The largest reply is kept rather than the first, for its variety.
        name = kind(message)
        if name not in kept or (name == "reply" and len(message) > len(kept[name])):
            kept[name] = message
    for name, message in kept.items():
        (messages / ("recorded-" + name.replace(".", "-"))).write_bytes(message)
    framer = CORPUS / "nul_framer"
    framer.mkdir(parents=True, exist_ok=True)
    # Two bytes choose the framer's cap and read size; then the stream.
    stream = b"".join(m + b"\0" for m in raw[:12] if len(m) < 400)
    (framer / "recorded-stream").write_bytes(b"\x3f\x07" + stream)
    print(f"record: {len(raw)} messages, {len(kept)} kinds kept")


if __name__ == "__main__":
    main()
