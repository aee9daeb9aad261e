"""The benchmark's table: each figure beside the browser's app window and its floor, with the
ratios and the goals."""


# name: (unit, goal on the value, goal on the ratio to the anchor, goal on the ratio to the floor)
ROWS = {
    "start to login window visible": ("ms", None, None, ("<=", 1.3)),
    "start to login page painted": ("ms", None, None, ("<=", 1.15)),
    "marker navigation to game window shown": ("ms", ("<=", 50), None, None),
    "total CPU in game, game window's size": ("%", None, ("<=", 1.5), None),
    "total CPU in game, full screen": ("%", None, ("<=", 1.5), None),
    "CPU per shown frame, game window's size": ("ms", None, None, None),
    "CPU per shown frame, full screen": ("ms", None, None, None),
    "frames shown per second, full screen": ("fps", None, None, None),
    "shown frames / page frames, game window's size": ("", (">=", 0.99), None, None),
    "shown frames / page frames, full screen": ("", (">=", 0.99), None, None),
    "total memory (PSS) at login": ("MB", None, ("<=", 1.3), None),
    "total memory (PSS) in game": ("MB", None, ("<=", 1.3), None),
    "browser renderers at login": ("", None, None, None),
    "browser renderers in game": ("", None, None, None),
    "click by X input to page handler, median": ("ms", None, None, None),
    "frame received to painted, median": ("ms", ("<=", 10), None, None),
    "JPEG decode of one 1437x866 frame": ("ms", None, None, None),
    "working set at the login screen": ("MB", ("<=", 30), None, None),
    "working set in game": ("MB", ("<=", 30), None, None),
    "total CPU hidden by boss key": ("%", None, None, None),
    "client CPU hidden by boss key": ("%", ("<=", 2), None, None),
    "close click to login windows gone": ("ms", ("<=", 100), None, None),
    "close click to the client's end": ("ms", ("<=", 3000), None, None),
    "close click to the end, browser stopped": ("ms", ("<=", 3000), None, None),
    "Velmora.exe size": ("MB", ("<=", 2), None, None),
    "Velmora-Setup.exe size": ("MB", None, None, None),
}


def meets(value, goal) -> bool:
    sense, bound = goal
    return value <= bound if sense == "<=" else value >= bound


def verdict(value, goal, what: str) -> str:
    if not goal:
        return ""
    said = f"{goal[0]} {goal[1]}{what}"
    return said if value is None else said + (" ok" if meets(value, goal) else " MISSED")


def cell(value) -> str:
    if value is None:
        return f"{'-':>8}"
    return f"{value:8.2f}" if abs(value) < 10 else f"{value:8.1f}"


def ratio_cell(value, over):
    ratio = value / over if value is not None and over else None
    return ratio, f"{ratio:6.2f}x" if ratio is not None else f"{'-':>7}"


def print_table(figures: dict, anchors: dict, floors: dict, floor_names: dict, notes: list):
    print(f"{'figure':47} {'client':>8} {'app win':>8} {'ratio':>7} {'floor':>8} {'ratio':>7}"
          "  goal")
    for name, (unit, goal, anchor_goal, floor_goal) in ROWS.items():
        value = figures.get(name)
        anchor_ratio, anchor_text = ratio_cell(value, anchors.get(name))
        floor_ratio, floor_text = ratio_cell(value, floors.get(name))
        goals = [verdict(value, goal, f" {unit}".rstrip()),
                 verdict(anchor_ratio, anchor_goal, "x app window"),
                 verdict(floor_ratio, floor_goal, "x floor")]
        print(f"{name:47} {cell(value)} {cell(anchors.get(name))} {anchor_text} "
              f"{cell(floors.get(name))} {floor_text}  {unit:3} {'; '.join(g for g in goals if g)}")
    for name, what in floor_names.items():
        print(f"floor of {name}: {what}")
    for note in notes:
        print(f"note: {note}")
