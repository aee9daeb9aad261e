"""The game window as the tests of the game page find it: entered from the login page, looked up
whether shown or not, waited for as shown windowed or covering the screen, and restored from
minimised as a player does."""

import subprocess

from e2e_session import probe, xdotool

WS_MINIMIZE = 0x20000000


def enter_game(run):
    """Logs in from the login page; returns the login window, the game window and its browser."""
    snapshot, login, pair = run.login_screen()
    run.click_login_control(pair, snapshot, "login")
    snapshot, game = run.game_screen()
    return login, game, snapshot.browser_of(game)


def game_window():
    snapshot = probe()
    return next((w for w in snapshot.windows_captioned("Velmora", visible_only=False)
                 if snapshot.browser_of(w)), None)


def minimised(window: dict) -> bool:
    return bool(int(window["style"], 16) & WS_MINIMIZE)


def shown(screen_size: tuple, covers_screen: bool):
    """A condition for wait_until: the game window is shown, not minimised, and covers the
    screen of `screen_size` or not."""
    def check():
        window = game_window()
        if not window or not window["visible"] or minimised(window):
            return False
        return (window["window_rect"] == [0, 0, *screen_size]) == covers_screen
    return check


def restore_minimised(caption: str) -> None:
    """As a player does from the taskbar: the window manager activates the minimised window."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{caption}$"], capture_output=True,
                           text=True, timeout=30, check=False).stdout.split()
    for window in found:
        state = subprocess.run(["xprop", "-id", window, "WM_STATE"], capture_output=True,
                               text=True, timeout=30, check=False).stdout
        if "Iconic" in state:
            xdotool("windowactivate", window)
