"""Velmora-Setup.exe under Wine, silent, in the build's prefix: what it installs, that the
installed client runs, what the uninstaller takes away, and that a running client stops it."""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))

from e2e_session import (BUILD, ClientRun, chromium_processes, probe, profile_folder,  # noqa: E402
                         wait_until, windows_path, wine_environment)
from shell_link import read_shell_link  # noqa: E402

SETUP = BUILD / "Velmora-Setup.exe"
WINE_RUN = HERE.parents[1] / "scripts" / "wine-run"
BUILT_PROGRAM = BUILD / "bin"
VERSION = os.environ["VELMORA_VERSION"]
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
EXIT_CLIENT_RUNNING = 3

ROAMING = profile_folder()
START_MENU_SHORTCUT = ROAMING / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Velmora.lnk"


def wine(*command: str, **extra_env) -> int:
    return subprocess.run(["wine", *command], env=wine_environment(**extra_env),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=120, check=False).returncode


def reg(*args: str) -> str:
    # wine-run, not a pipe from wine: Wine's helper processes would hold the pipe open.
    done = subprocess.run([str(WINE_RUN), "reg", *args], env=wine_environment(),
                          capture_output=True, text=True, timeout=60, check=False)
    return done.stdout


def uninstall_entry() -> dict:
    """The values of the uninstall entry, or {} when there is none."""
    entry = {}
    for line in reg("query", UNINSTALL_KEY).splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            entry[parts[0]] = parts[2]
    return entry


def files_under(folder: Path) -> dict:
    """Relative path to content hash, of every file below folder."""
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()}


def expected_files() -> set:
    skins = {f"skin/{path.name}" for path in (BUILT_PROGRAM / "skin").iterdir()
             if path.suffix in (".xml", ".png")}
    return {"Velmora.exe", "Uninstall.exe", "Uninstall.list"} | skins


class Installation:
    """A silent install into `chosen` (by default a fresh temporary folder), which lands in
    `folder`; uninstalled, and the temporary folder removed, at the end."""

    def __init__(self, chosen: Path = None, folder: Path = None):
        self._work = tempfile.TemporaryDirectory(prefix="velmora-install-")
        self.chosen = chosen or Path(self._work.name) / "Velmora"
        self.folder = folder or self.chosen
        self.exe = self.folder / "Velmora.exe"

    def install(self) -> int:
        return wine(str(SETUP), "/S", "/D=" + windows_path(self.chosen))

    def uninstall(self, *options: str) -> None:
        """Runs the uninstaller silently and waits for it: it copies itself elsewhere and returns
        at once, so the end is when its folder, shortcut and entry are gone."""
        wine(str(self.folder / "Uninstall.exe"), "/S", *options)
        wait_until(lambda: not self.folder.exists() and not START_MENU_SHORTCUT.exists()
                   and not uninstall_entry(), "the uninstaller to finish", timeout=60)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            if (self.folder / "Uninstall.exe").exists():
                self.uninstall()
        finally:
            self._work.cleanup()
        return False


class InstallerTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(SETUP.exists(), f"{SETUP} is not built")
        # A run that was killed may have left its entry and shortcut behind in the prefix.
        reg("delete", UNINSTALL_KEY, "/f")
        START_MENU_SHORTCUT.unlink(missing_ok=True)
        # A browser that is still ending writes its profile once more.
        wait_until(lambda: not chromium_processes(), "an earlier run's Chromium to end", 30)

    def test_silent_install_places_program_shortcut_and_entry_and_uninstall_keeps_the_profile(self):
        with Installation() as installation:
            self.assertEqual(installation.install(), 0)

            installed = files_under(installation.folder)
            self.assertEqual(set(installed), expected_files())
            self.assertEqual(installed["Velmora.exe"],
                             files_under(BUILT_PROGRAM)["Velmora.exe"], "the built program")

            exe = windows_path(installation.exe)
            link = read_shell_link(START_MENU_SHORTCUT.read_bytes())
            self.assertEqual((link.target, link.working_dir, link.icon_location, link.icon_index),
                             (exe, windows_path(installation.folder), exe, 0))

            entry = uninstall_entry()
            self.assertEqual({name: entry.get(name) for name in (
                "DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "InstallLocation",
                "UninstallString", "QuietUninstallString")}, {
                "DisplayName": "Velmora",
                "DisplayVersion": VERSION,
                "Publisher": "Velmora",
                "DisplayIcon": exe + ",0",
                "InstallLocation": windows_path(installation.folder),
                "UninstallString": f'"{windows_path(installation.folder)}\\Uninstall.exe"',
                "QuietUninstallString": f'"{windows_path(installation.folder)}\\Uninstall.exe" /S',
            })
            size_kb = int(entry["EstimatedSize"], 16)
            self.assertAlmostEqual(size_kb, sum(p.stat().st_size for p in installation.folder.rglob("*")
                                                if p.is_file()) / 1024, delta=len(installed) + 1)

            cookies = ROAMING / "Default" / "velmora-installer-test-cookies"
            cookies.parent.mkdir(parents=True, exist_ok=True)
            cookies.write_text("kept")
            try:
                installation.uninstall()
                self.assertFalse(installation.folder.exists())
                self.assertFalse(START_MENU_SHORTCUT.exists())
                self.assertEqual(uninstall_entry(), {})
                self.assertEqual(cookies.read_text(), "kept", "the profile stays by default")
            finally:
                cookies.unlink(missing_ok=True)

    def test_uninstall_with_remove_profile_takes_the_browsers_entries_and_nothing_beside(self):
        neighbour = ROAMING / "SomeOtherProgram" / "settings.ini"
        # The lock, socket and cookie are links the browser makes on the host, which no Windows
        # program under Wine can see; as plain files here they stand for their names.
        browser_entries = [ROAMING / "Default" / "Cookies", ROAMING / "Local State",
                           *(ROAMING / f"Singleton{name}" for name in ("Lock", "Socket", "Cookie"))]
        with tempfile.TemporaryDirectory(prefix="velmora-outside-") as outside_name, \
                Installation() as installation:
            outside = Path(outside_name)
            # A link in the profile to a folder of saves under Documents. (A link to a file is no
            # link to a Windows program under Wine 8, whose DeleteFile takes its target.)
            link, saves = ROAMING / "Default" / "Saves", outside / "Documents" / "Saves"
            for path in [neighbour, *browser_entries, saves / "a.sav"]:
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("x")
            link.symlink_to(saves)
            outside_before = files_under(outside)
            self.assertEqual(installation.install(), 0)
            try:
                installation.uninstall("/RemoveProfile")
                self.assertEqual(files_under(outside), outside_before, "what a link points to stays")
                self.assertTrue(saves.is_dir())
                self.assertEqual([p for p in browser_entries if p.exists()], [])
                # Windows removes a link to a folder as a link; Wine 8 cannot, and leaves it alone
                # in the folder that held it.
                default = ROAMING / "Default"
                left = sorted(p.name for p in default.iterdir()) if default.exists() else []
                self.assertIn(left, ([], ["Saves"]))
                self.assertTrue(neighbour.exists(), "another program's folder stays")
                self.assertTrue((ROAMING / "Microsoft").exists())
            finally:
                shutil.rmtree(neighbour.parent, ignore_errors=True)
                if os.path.lexists(link):
                    link.unlink()

    def test_a_folder_of_another_program_gets_a_velmora_folder_and_loses_nothing(self):
        with tempfile.TemporaryDirectory(prefix="velmora-other-") as work:
            other = Path(work) / "OtherGame"
            for name in ("Uninstall.exe", "skin/FormGame.xml", "skin/other_theme.xml",
                         "skin/other_art.png"):
                (other / name).parent.mkdir(parents=True, exist_ok=True)
                (other / name).write_bytes(f"the other program's {name}".encode())
            theirs = files_under(other)
            with Installation(chosen=other, folder=other / "Velmora") as installation:
                self.assertEqual(installation.install(), 0)
                self.assertEqual(set(files_under(installation.folder)), expected_files())
                self.assertEqual(uninstall_entry()["InstallLocation"],
                                 windows_path(installation.folder))
                self.assertEqual({name: digest for name, digest in files_under(other).items()
                                  if not name.startswith("Velmora/")}, theirs)
                installation.uninstall()
                self.assertEqual(files_under(other), theirs)

    def test_the_installed_client_starts_and_shows_its_login_window(self):
        with Installation() as installation:
            self.assertEqual(installation.install(), 0)
            # Under Wine alone the engine starts the host's browser through this launcher.
            launcher = installation.folder / "velmora_host_launcher.py"
            shutil.copy2(BUILT_PROGRAM / launcher.name, launcher)
            with ClientRun(installation.folder) as run:
                run.login_screen()
            launcher.unlink()

    def test_silent_install_over_a_running_client_reports_it_and_changes_nothing(self):
        with Installation() as installation:
            self.assertEqual(installation.install(), 0)
            # An older skin's art: another image, which the client's start-up check still takes.
            skin = installation.folder / "skin"
            (skin / "login_bg.png").write_bytes((skin / "btn_close.png").read_bytes())
            before = (files_under(installation.folder), uninstall_entry(),
                      START_MENU_SHORTCUT.read_bytes())

            # With no browser to find the client shows its login window with a notice and runs on.
            client = subprocess.Popen(["wine", "Velmora.exe"], cwd=installation.folder,
                                      env=wine_environment(VELMORA_BROWSER=r"C:\no-such\chrome.exe"),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_until(lambda: probe().window("Velmora"), "the client's login window", 60)
                self.assertEqual(installation.install(), EXIT_CLIENT_RUNNING)
                after = (files_under(installation.folder), uninstall_entry(),
                         START_MENU_SHORTCUT.read_bytes())
                self.assertEqual(after, before)
            finally:
                client.terminate()
                client.wait(timeout=30)


if __name__ == "__main__":
    unittest.main()
