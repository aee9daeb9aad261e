#!/usr/bin/env python3
"""Runs the demo portal on 127.0.0.1 until it is stopped.

    demo_portal.py PORT [--port-file FILE] [--verbose]

PORT 0 picks a free port. The chosen port is printed as "port N" on the first
line of the output, and written to FILE when --port-file is given.
"""

import argparse
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from portal_server import PortalServer  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser(description="Velmora demo portal (loopback only)")
    parser.add_argument("port", type=int, help="TCP port on 127.0.0.1; 0 picks one")
    parser.add_argument("--port-file", type=Path, help="file to write the chosen port to")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("port must be 0..65535")

    server = PortalServer(args.port, verbose=args.verbose)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"port {server.port}", flush=True)
    if args.port_file:
        temporary = args.port_file.with_suffix(".tmp")
        temporary.write_text(f"{server.port}\n")
        temporary.replace(args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
