"""The window on a screen it does not fit under wine: at 150 % on 1920x1080
the enlarged 1280x720 window does not fit with its caption, nor at 100 % on
a 1280x720 screen, so it opens maximised, its caption on the screen. (How real
Windows places windows only it shows; the decision itself is tested with more
displays in tests/app.)"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE
from tests.e2e.test_real_window import wait_for
from tests.windows.display_session import display_session, wine_command
from tests.windows.test_real_window import find_window
from tests.windows.test_windows_build import windows_path

MAXIMISED = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")


def placement(window, env):
    """(x, y, width, height) of the window's client area on the screen, and its window states."""
    info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
    found = [re.search(r"%s:\s+(-?\d+)" % key, info)
             for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    states = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=env, capture_output=True,
                            text=True).stdout
    return tuple(int(m.group(1)) if m else None for m in found), states


class HighDpi(unittest.TestCase):
    def test_a_window_too_large_for_the_screen_opens_maximised_with_its_caption_on_the_screen(self):
        # (wine's DPI, the screen): at 150 % the enlarged window does not fit 1920x1080, and at 100 % a
        # 1280x720 window does not fit a 1280x720 screen with its caption either.
        for dpi, screen in ((144, "1920x1080"), (96, "1280x720")):
            with self.subTest(dpi=dpi, screen=screen):
                self.check_maximised(dpi, screen)

    def check_maximised(self, dpi, screen):
        folder = tempfile.mkdtemp()
        library = os.path.join(folder, "library.json")
        shutil.copy(os.path.join(SOURCE, "demo", "library.json"), library)
        with display_session(screen) as env:
            subprocess.run(wine_command("reg.exe", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                        "/t", "REG_DWORD", "/d", str(dpi), "/f"), env=env, check=True,
                           capture_output=True)
            launcher = subprocess.Popen(wine_command(LAUNCHER, "--library", windows_path(library)), env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            seen = []
            try:
                # Wine maximises the window a moment after it is shown.
                def maximised():
                    window = find_window(env)
                    seen[:] = [placement(window, env)] if window else []
                    return bool(seen) and all(state in seen[0][1] for state in MAXIMISED)
                wait_for("the window to be maximised", maximised, seconds=60)
            finally:
                window = find_window(env)
                if window:
                    subprocess.run(["xdotool", "key", "--window", window, "alt+F4"], env=env,
                                   stderr=subprocess.DEVNULL)
                try:
                    _, err = launcher.communicate(timeout=60)
                except subprocess.TimeoutExpired:
                    launcher.kill()
                    _, err = launcher.communicate()
        self.assertEqual(launcher.returncode, 0, err.decode("utf-8", "replace"))
        width_screen, height_screen = (int(v) for v in screen.split("x"))
        x, y, width, height = seen[0][0]
        # Room above the client area for the caption, and all of it on the screen.
        self.assertGreater(y, 0)
        self.assertGreaterEqual(x, 0)
        self.assertLessEqual(x + width, width_screen)
        self.assertLessEqual(y + height, height_screen)


if __name__ == "__main__":
    unittest.main()
