"""Reads what a Windows shortcut (.lnk, the Shell Link format) points at."""

import struct
from dataclasses import dataclass

HEADER_SIZE = 0x4C
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x01, 0x02, 0x04, 0x08
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


@dataclass
class ShellLink:
    target: str
    working_dir: str
    arguments: str
    icon_location: str
    icon_index: int


def _c_string(data: bytes, start: int) -> str:
    return data[start:data.index(b"\0", start)].decode("latin-1")


def read_shell_link(data: bytes) -> ShellLink:
    """The target (the link info's local path), working folder, arguments and icon."""
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, = struct.unpack_from("<I", data, at)
        local_base_path_offset, = struct.unpack_from("<I", data, at + 16)
        target = _c_string(data, at + local_base_path_offset)
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at + 2:at + 2 + count * width]
            # Some writers count the terminating zero too.
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    return ShellLink(target, strings.get(HAS_WORKING_DIR, ""), strings.get(HAS_ARGUMENTS, ""),
                     strings.get(HAS_ICON_LOCATION, ""), icon_index)
