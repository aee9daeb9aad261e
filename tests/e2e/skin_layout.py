"""Where a skin puts its named controls, for tests that click them.

Toolkit controls are drawn by their window and have no window handle of
their own, so a test finds a button from the skin: this lays out the skin's
horizontal and vertical layouts the way the toolkit does (fixed lengths,
stretching children sharing the rest, padding as outer margin, inset,
childpadding, invisible children taking no room).
"""

import xml.etree.ElementTree as ElementTree
from pathlib import Path

LAYOUTS = {"HorizontalLayout": 0, "VerticalLayout": 1}  # the axis each one stacks along


def _rect_attribute(element, name):
    text = element.get(name)
    return tuple(int(part) for part in text.split(",")) if text else (0, 0, 0, 0)


def _visible(element):
    return element.get("visible", "true") != "false"


def _lay_out(element, rect, found):
    name = element.get("name")
    if name:
        found[name] = rect
    axis = LAYOUTS.get(element.tag)
    if axis is None:
        return
    inset = _rect_attribute(element, "inset")
    left, top, right, bottom = (rect[0] + inset[0], rect[1] + inset[1],
                                rect[2] - inset[2], rect[3] - inset[3])
    children = [child for child in element if _visible(child)]
    gap = int(element.get("childpadding", "0"))
    length_name = ("width", "height")[axis]
    available = (right - left, bottom - top)[axis] - gap * max(len(children) - 1, 0)
    fixed = {}
    for child in children:
        pad = _rect_attribute(child, "padding")
        margin = pad[0] + pad[2] if axis == 0 else pad[1] + pad[3]
        available -= margin
        length = int(child.get(length_name, "0"))
        if length > 0:
            fixed[id(child)] = length
            available -= length
    stretchers = len(children) - len(fixed)
    share = available // stretchers if stretchers else 0
    position = (left, top)[axis]
    for child in children:
        pad = _rect_attribute(child, "padding")
        length = fixed.get(id(child), share)
        if axis == 0:
            start = position + pad[0]
            height = int(child.get("height", "0")) or (bottom - top - pad[1] - pad[3])
            child_rect = (start, top + pad[1], start + length, top + pad[1] + height)
            position = start + length + pad[2] + gap
        else:
            start = position + pad[1]
            width = int(child.get("width", "0")) or (right - left - pad[0] - pad[2])
            child_rect = (left + pad[0], start, left + pad[0] + width, start + length)
            position = start + length + pad[3] + gap
        _lay_out(child, child_rect, found)


def control_rects(skin_file: Path, client_size: tuple[int, int]) -> dict:
    """Client rectangles (left, top, right, bottom) of the skin's named controls."""
    root = ElementTree.parse(skin_file).getroot()
    controls = [child for child in root if child.tag != "Font"]
    found = {}
    _lay_out(controls[0], (0, 0, client_size[0], client_size[1]), found)
    return found


def control_center(skin_file: Path, client_size: tuple[int, int], name: str) -> tuple[int, int]:
    left, top, right, bottom = control_rects(skin_file, client_size)[name]
    return ((left + right) // 2, (top + bottom) // 2)
