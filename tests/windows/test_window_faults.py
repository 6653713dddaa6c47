"""A fault of the Windows launcher's real window, repeated under wine as on
Linux (tests/e2e/test_window_faults.py): an engine that cannot start under a
long install path."""
import os
import shutil
import subprocess
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER
from tests.e2e.test_real_window import read_text, wait_for
from tests.e2e.test_window_faults import start_failure_within_its_column
from tests.windows.display_session import display_session, wine_command
from tests.windows.test_real_window import SCREEN, SHOT, find_window, shoot
from tests.windows.test_windows_build import windows_path


class LongPathWindow:
    """The launcher installed under a long folder whose bundled interpreter cannot start, with no library
    file yet, so that its first scan fails at once."""

    size = (1280, 720)

    def __init__(self, folder, env):
        install = os.path.join(folder, "LongFolderName" * 8, "Korvane")
        os.makedirs(os.path.join(install, "python"))
        shutil.copy(LAUNCHER, install)
        shutil.copytree(os.path.join(os.path.dirname(LAUNCHER), "fonts"), os.path.join(install, "fonts"))
        # There, but no program.
        open(os.path.join(install, "python", "pythonw.exe"), "w").close()
        self.frames_file = os.path.join(folder, "frames")
        self.env = dict(env, KV_FRAME_COUNTER=windows_path(self.frames_file))
        self.env.pop("KV_LAUNCHER_ENGINE", None)
        library = windows_path(os.path.join(folder, "none", "library.json"))
        self.launcher = subprocess.Popen(wine_command(os.path.join(install, "launcher.exe"), "--theme", "dark",
                                                      "--library", library),
                                         env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE)
        self.folder = folder
        self.window = None

        def found():
            self.window = find_window(self.env)
            return self.window is not None and self.frames() > 0
        wait_for("the window's first frame", found)

    def frames(self):
        text = read_text(self.frames_file).strip()
        return int(text) if text else 0

    def find(self, colour):
        out = subprocess.run([SHOT, self.window, "--find", colour], env=self.env, capture_output=True,
                             text=True).stdout.split()
        return tuple(int(v) for v in out) if len(out) == 4 else None

    def shot(self, name):
        return shoot(self.window, os.path.join(self.folder, name + ".png"), self.env)

    def close(self):
        if self.launcher.poll() is None:
            subprocess.run(["xdotool", "key", "--window", self.window, "alt+F4"], env=self.env,
                           stderr=subprocess.DEVNULL)
        out, err = self.launcher.communicate(timeout=60)
        return self.launcher.returncode, out, err


class WindowFaults(unittest.TestCase):
    def test_a_start_failure_under_a_long_install_path_shows_its_reason_within_the_column(self):
        folder = tempfile.mkdtemp()
        with display_session(SCREEN) as env:
            w = LongPathWindow(folder, env)
            try:
                start_failure_within_its_column(self, w)
            finally:
                code, _, err = w.close()
        self.assertEqual(code, 0, err.decode("utf-8", "replace"))
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
