"""Where the demo portal puts the controls that the end-to-end tests click.

The pages are laid out with fixed pixel boxes so that a test can click a
control at a known point of the browser's child window. The pages render
their boxes from these tables and the tests read the same tables.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int

    @property
    def center(self) -> tuple[int, int]:
        return (self.left + self.width // 2, self.top + self.height // 2)

    def css(self) -> str:
        return (f"left:{self.left}px;top:{self.top}px;"
                f"width:{self.width}px;height:{self.height}px")


# The login browser is 600 x 380: everything stays inside that.
LOGIN_VIEW = (600, 380)
LOGIN = {
    "account": Box(330, 96, 240, 30),
    "password": Box(330, 142, 240, 30),
    "server": Box(330, 188, 240, 30),
    "login": Box(330, 236, 240, 40),
    "register": Box(330, 300, 110, 24),
    "broken": Box(460, 300, 110, 24),
}

# The game page is laid out from the top-left corner so that it fits any
# game view; 1437 x 866 is the view of a 1440 x 900 game window.
GAME = {
    "open_window": Box(16, 16, 170, 32),
    "alert": Box(196, 16, 130, 32),
    "quality": Box(336, 16, 150, 32),
    "chat": Box(16, 64, 430, 30),
}

# The frame code: FRAME_CODE_BITS squares of FRAME_CODE_CELL pixels in a row at
# the canvas's top-right, white for a set bit of the page's frame counter.
# A reader of the painted view decodes it to count the frames it shows.
FRAME_CODE_BITS = 8
FRAME_CODE_CELL = 16
FRAME_CODE_TOP = 16
FRAME_CODE_LEFT = 510

# The two game servers the login page offers, and the markers their game URLs carry.
SERVERS = (("Aurora", "client=2"), ("Nocturne", "client=3"))

# Links that leave the portal: a popup to an outside site (the client hands it
# to the system's browser) and an address that never resolves (.invalid is
# reserved for that), which ends on the client's error page.
REGISTER_URL = "http://accounts.velmora.example/register/?from=client"
UNREACHABLE_URL = "http://offline.velmora.invalid/"
