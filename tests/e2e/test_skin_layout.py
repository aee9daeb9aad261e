"""The skin layout that the end-to-end tests click by, on small skins."""

import tempfile
import unittest
from pathlib import Path

from skin_layout import control_rects


def rects_of(xml, size):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "skin.xml"
        path.write_text(xml)
        return control_rects(path, size)


class SkinLayoutTest(unittest.TestCase):
    def test_right_aligned_caption_buttons_after_a_stretching_label(self):
        rects = rects_of("""<Window size="1440,900"><Font id="0"/><VerticalLayout>
            <HorizontalLayout name="bar" height="32">
              <Control width="18" height="18" padding="8,7,0,7"/>
              <Label/>
              <Button name="a" width="46"/>
              <Button name="hidden" width="46" visible="false"/>
              <Button name="close" width="46"/>
            </HorizontalLayout><Control name="body"/></VerticalLayout></Window>""", (1440, 900))
        self.assertEqual(rects["bar"], (0, 0, 1440, 32))
        self.assertEqual(rects["close"], (1394, 0, 1440, 32))
        self.assertEqual(rects["a"], (1348, 0, 1394, 32))
        self.assertNotIn("hidden", rects)
        self.assertEqual(rects["body"], (0, 32, 1440, 900))

    def test_padding_inset_and_childpadding_shift_children(self):
        rects = rects_of("""<Window size="600,400"><VerticalLayout inset="10,20,10,0">
            <HorizontalLayout height="30" padding="0,1,1,0" childpadding="4">
              <Control/><Button name="min" width="40"/><Button name="close" width="40"/>
            </HorizontalLayout></VerticalLayout></Window>""", (600, 400))
        self.assertEqual(rects["close"], (549, 21, 589, 51))
        self.assertEqual(rects["min"], (505, 21, 545, 51))

    def test_stretching_children_share_what_is_left(self):
        rects = rects_of("""<Window size="300,100"><HorizontalLayout>
            <Control name="one"/><Control name="fixed" width="100"/><Control name="two"/>
            </HorizontalLayout></Window>""", (300, 100))
        self.assertEqual((rects["one"], rects["fixed"], rects["two"]),
                         ((0, 0, 100, 100), (100, 0, 200, 100), (200, 0, 300, 100)))


if __name__ == "__main__":
    unittest.main()
