#!/usr/bin/env python3
"""A host launcher that fails its first start: it leaves at once, laying no
link, and the client has to start a fresh one. Every later start is the real
launcher beside it. Its first start is marked by the file that
VELMORA_FLAKY_LAUNCHER_MARK names."""
import os
import sys

mark = os.environ["VELMORA_FLAKY_LAUNCHER_MARK"]
if not os.path.exists(mark):
    open(mark, "w").close()
    sys.exit(0)
real = os.path.join(os.path.dirname(os.path.abspath(__file__)), "velmora_host_launcher.py")
# The client may start us as "python3 -I -S <script>" from a Windows path, which leaves
# sys.executable empty: the interpreter's own file is the one to run again.
python = os.readlink("/proc/self/exe")
os.execv(python, [python, "-I", "-S", real])
