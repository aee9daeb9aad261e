"""The portal's sign-in outlives every end of the run: a persistent cookie it set a moment before
the end comes back with the login page at the next start."""

import os
import signal
import subprocess
import unittest

from e2e_session import ClientRun, chromium_processes, click_at, press, profile_folder, wait_until
from sign_in_portal import SignInPortal

SINGLETON_LINKS = ("SingletonLock", "SingletonSocket", "SingletonCookie")


def close_button(run, login):
    run.click_skin_control(login, "FormLogin.xml", "closebtn")


def active_window_name() -> str:
    done = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                          text=True, timeout=30, check=False)
    return done.stdout.strip()


def alt_f4(run, login):
    # A click on the login window's art, away from its caption and buttons, gives it the keys.
    left, top = login["window_rect"][:2]
    click_at(left + 100, top + 300)
    wait_until(lambda: active_window_name() == "Velmora", "the login window to take the keys")
    press("alt+F4")


def kill_the_client(run, login):
    # `wine Velmora.exe` is the client's own process.
    os.kill(run.process.pid, signal.SIGKILL)


class SignInKeptTest(unittest.TestCase):
    def test_a_cookie_set_just_before_the_end_is_sent_at_the_next_start(self):
        for end in (close_button, alt_f4, kill_the_client):
            with self.subTest(end=end.__name__):
                with ClientRun(portal=SignInPortal()) as run:
                    _, login, _ = run.login_screen()
                    signed_in = run.portal.sign_ins()[-1]["set"]
                    end(run, login)
                    run.wait_for_exit()
                    wait_until(lambda: not chromium_processes(), "the browser to end")
                    # A browser that ended by itself took its lock, socket and cookie links along.
                    self.assertEqual([name for name in SINGLETON_LINKS
                                      if os.path.lexists(profile_folder() / name)], [])
                with ClientRun(portal=SignInPortal()) as run:
                    run.login_screen()
                    self.assertEqual(run.portal.sign_ins()[0]["sent"], signed_in)


if __name__ == "__main__":
    unittest.main()
