#!/usr/bin/env python3
"""Runs the demo portal on 127.0.0.1 until it is stopped.

    demo_portal.py PORT [--host HOST] [--port-file FILE] [--switches-file FILE] [--verbose]

PORT 0 picks a free port. The chosen port is printed as "port N" on the first
line of the output, and written to the port file when one is given. The
switches file receives the browser switch that maps HOST (the client's portal
host) to this portal, for VELMORA_BROWSER_ARGS. Both files appear only once
the portal accepts connections.
"""

import argparse
import re
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from portal_server import PortalServer, browser_switches  # noqa: E402


def write_whole(path: Path, text: str) -> None:
    # A reader polling for the file never sees it half written.
    temporary = path.with_name(path.name + ".tmp")
    temporary.write_text(text)
    temporary.replace(path)


def main() -> int:
    parser = argparse.ArgumentParser(description="Velmora demo portal (loopback only)")
    parser.add_argument("port", type=int, help="TCP port on 127.0.0.1; 0 picks one")
    parser.add_argument("--host", default="www.velmora.example", help="the client's portal host")
    parser.add_argument("--port-file", type=Path, help="file to write the chosen port to")
    parser.add_argument("--switches-file", type=Path, help="file to write the browser switch to")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("port must be 0..65535")
    # The host ends up inside a quoted browser switch: a plain DNS name only.
    if not re.fullmatch(r"[A-Za-z0-9](?:[A-Za-z0-9.-]{0,251}[A-Za-z0-9])?", args.host):
        parser.error("host must be a plain DNS name")

    server = PortalServer(args.port, verbose=args.verbose)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"port {server.port}", flush=True)
    if args.switches_file:
        write_whole(args.switches_file, browser_switches(args.host, server.port) + "\n")
    if args.port_file:
        write_whole(args.port_file, f"{server.port}\n")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
