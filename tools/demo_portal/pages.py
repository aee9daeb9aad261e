"""Renders the portal's two pages from their templates and the layout tables."""

from pathlib import Path
from string import Template

import layout

TEMPLATES = Path(__file__).resolve().parent / "templates"

# window.open from the game page: the client hands it to the system's browser.
GUILD_URL = "http://guild.velmora.example/?from=game"


def _fill(name: str, values: dict) -> bytes:
    text = (TEMPLATES / name).read_text(encoding="utf-8")
    return Template(text).substitute(values).encode("utf-8")


def _server_options() -> str:
    rows = []
    for index, (server, marker) in enumerate(layout.SERVERS):
        value = marker.split("=", 1)[1]
        rows.append(f'    <option value="{value}">S{index + 1} {server}</option>')
    return "\n".join(rows)


def login_page() -> bytes:
    marker_name = layout.SERVERS[0][1].split("=", 1)[0]
    values = {name: box.css() for name, box in layout.LOGIN.items()}
    values.update(server_options=_server_options(), marker_name=marker_name,
                  register_url=layout.REGISTER_URL,
                  unreachable_url=layout.UNREACHABLE_URL)
    return _fill("login.html", values)


def game_page() -> bytes:
    values = {name: box.css() for name, box in layout.GAME.items()}
    values.update(frame_bits=layout.FRAME_CODE_BITS, frame_cell=layout.FRAME_CODE_CELL,
                  frame_left=layout.FRAME_CODE_LEFT, frame_top=layout.FRAME_CODE_TOP,
                  guild_url=GUILD_URL)
    return _fill("game.html", values)
