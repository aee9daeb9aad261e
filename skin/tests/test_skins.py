"""Checks the four skins against what the program takes from them.

The program finds controls by name and sizes its windows around fixed numbers (the login
browser's slot, the game browser's 32-pixel top offset, the bar's 210 x 34 placement); a skin
that drifts from them still loads but looks or behaves wrong. A misspelt image name is worse:
the toolkit silently draws nothing. Runs with the host's python3, no Wine needed.
"""

import struct
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

SKIN_DIR = Path(__file__).resolve().parent.parent
IMAGE_ATTRIBUTES = ("bkimage", "normalimage", "hotimage", "pushedimage")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

# skin file: (window attributes the program relies on, control names it looks up)
SKINS = {
    "FormLogin.xml": (
        {"size": "1100,610", "sizebox": "0,0,0,0"},
        ["minbtn", "closebtn"],
    ),
    "FormLoginBrowser.xml": ({"size": "600,380"}, []),
    "FormGame.xml": (
        {"size": "1440,900", "caption": "0,0,0,32", "sizebox": "4,4,4,4"},
        ["topBg", "bosskeybtn", "fullscreenbtn", "minbtn", "maxbtn", "restorebtn", "closebtn"],
    ),
    "FormFullScreen.xml": ({"size": "210,34"}, ["fullscreenbtn"]),
}


def load(skin):
    return ET.parse(SKIN_DIR / skin).getroot()


def controls_by_name(root):
    named = {}
    for element in root.iter():
        if "name" in element.attrib and element.tag != "Font":
            named.setdefault(element.attrib["name"], []).append(element)
    return named


def rect_attribute(element, name):
    text = element.attrib.get(name)
    return tuple(int(v) for v in text.split(",")) if text else (0, 0, 0, 0)


def sized_controls(root):
    """(control, (width, height)) for each control whose size the skin fixes at its first size.

    A control has its own width and height where it gives them; across its layout's axis it
    fills the layout, and along it an only child fills it too. Lengths shared by several
    stretching children are left alone.
    """
    width, height = (int(v) for v in root.attrib["size"].split(","))
    body = next(child for child in root if child.tag != "Font")
    pending = [(body, (width, height))]
    while pending:
        control, size = pending.pop()
        yield control, size
        axis = {"HorizontalLayout": 0, "VerticalLayout": 1}.get(control.tag)
        if axis is None:
            continue
        inset = rect_attribute(control, "inset")
        inner = (size[0] - inset[0] - inset[2], size[1] - inset[1] - inset[3])
        children = [c for c in control if c.attrib.get("visible") != "false"]
        for child in control:
            pad = rect_attribute(child, "padding")
            fill = (inner[0] - pad[0] - pad[2], inner[1] - pad[1] - pad[3])
            own = (int(child.attrib.get("width", 0)), int(child.attrib.get("height", 0)))
            lengths = []
            for a in (0, 1):
                if own[a]:
                    lengths.append(own[a])
                elif a != axis or children == [child]:
                    lengths.append(fill[a])
                else:
                    lengths.append(None)
            if None not in lengths:
                pending.append((child, tuple(lengths)))


def png_size(path):
    data = path.read_bytes()[:24]
    if data[:8] != PNG_SIGNATURE:
        raise ValueError(f"{path.name} is not a PNG")
    return struct.unpack(">II", data[16:24])


class SkinTest(unittest.TestCase):
    def test_window_geometry_is_what_the_program_assumes(self):
        for skin, (attributes, _) in SKINS.items():
            root = load(skin)
            self.assertEqual(root.tag, "Window", skin)
            for name, value in attributes.items():
                with self.subTest(skin=skin, attribute=name):
                    self.assertEqual(root.attrib.get(name), value)

    def test_each_looked_up_control_exists_once(self):
        for skin, (_, names) in SKINS.items():
            named = controls_by_name(load(skin))
            for name in names:
                with self.subTest(skin=skin, control=name):
                    self.assertEqual(len(named.get(name, [])), 1)

    def test_game_caption_bar_matches_the_browser_top_offset(self):
        top_bg = controls_by_name(load("FormGame.xml"))["topBg"][0]
        self.assertEqual(top_bg.tag, "HorizontalLayout")
        self.assertEqual(top_bg.attrib.get("height"), "32")

    def test_restore_button_starts_hidden_and_maximise_shown(self):
        named = controls_by_name(load("FormGame.xml"))
        self.assertEqual(named["restorebtn"][0].attrib.get("visible"), "false")
        self.assertNotEqual(named["maxbtn"][0].attrib.get("visible"), "false")

    def test_every_image_named_in_a_skin_is_a_png_in_the_folder(self):
        for skin in SKINS:
            for element in load(skin).iter():
                for attribute in IMAGE_ATTRIBUTES:
                    image = element.attrib.get(attribute)
                    if image is None:
                        continue
                    with self.subTest(skin=skin, image=image):
                        path = SKIN_DIR / image
                        self.assertTrue(path.is_file(), f"{image} is missing")
                        png_size(path)

    def test_images_have_the_size_of_their_control(self):
        # Stretched to its control, an image of another size would blur or distort.
        for skin in SKINS:
            for control, size in sized_controls(load(skin)):
                for attribute in IMAGE_ATTRIBUTES:
                    image = control.attrib.get(attribute)
                    if image:
                        with self.subTest(skin=skin, image=image):
                            self.assertEqual(png_size(SKIN_DIR / image), size)

    def test_every_image_has_a_double_size_variant(self):
        # Above 100 % the toolkit draws name@2x.png, twice the size in each direction; without
        # it the image would be drawn up from its 1x pixels.
        for skin in SKINS:
            for element in load(skin).iter():
                for attribute in IMAGE_ATTRIBUTES:
                    image = element.attrib.get(attribute)
                    if not image:
                        continue
                    with self.subTest(skin=skin, image=image):
                        variant = SKIN_DIR / image.replace(".png", "@2x.png")
                        self.assertTrue(variant.is_file(), f"{variant.name} is missing")
                        width, height = png_size(SKIN_DIR / image)
                        self.assertEqual(png_size(variant), (2 * width, 2 * height))

    def test_sizes_follow_fixed_lengths_padding_and_only_children(self):
        skin = ET.fromstring(
            """<Window size="300,100"><VerticalLayout inset="0,2,0,0">
                 <HorizontalLayout name="bar" height="30">
                   <Control name="shared"/><Button name="fixed" width="40" padding="0,1,0,1"/>
                   <Control name="shared too"/>
                 </HorizontalLayout>
                 <HorizontalLayout name="row"><Button name="only"/></HorizontalLayout>
               </VerticalLayout></Window>""")
        sizes = {c.attrib.get("name"): size for c, size in sized_controls(skin)}
        self.assertEqual(sizes[None], (300, 100))
        self.assertEqual(sizes["bar"], (300, 30))
        self.assertEqual(sizes["fixed"], (40, 28))
        self.assertNotIn("shared", sizes)
        self.assertNotIn("row", sizes)  # shares the height with "bar"
        self.assertNotIn("only", sizes)

if __name__ == "__main__":
    unittest.main()
