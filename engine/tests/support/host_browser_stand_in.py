#!/usr/bin/env python3
"""A host stand-in of the browser's DevTools pipe end for the link tests:
started by the host launcher with the pipe on descriptors 3 and 4, it sends
back every byte it reads, and leaves when its input ends."""
import os

while True:
    data = os.read(3, 65536)
    if not data:
        break
    while data:
        data = data[os.write(4, data):]
