"""One interactive window per library: a second start on it asks the first
window forward and exits; other libraries and captures go on beside it."""
import os
import signal
import subprocess
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER, run_launcher
from tests.engine_cli.engine_fakes import scripted
from tests.engine_cli.test_window_quit import demo_library, wait_for

ENGINE = scripted("exit:0")


def open_window(library, folder):
    """A window on the library, once it has drawn its first frame."""
    frames = os.path.join(folder, "frames-%d" % time.monotonic_ns())
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", KV_FRAME_COUNTER=frames)
    env.pop("KV_LAUNCHER_ENGINE", None)
    p = subprocess.Popen([LAUNCHER, "--library", library, "--engine", ENGINE, "--size", "320x200"], env=env,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wait_for("the window's first frame", lambda: os.path.exists(frames) or p.poll() is not None)
    return p


def close(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
    out, err = p.communicate(timeout=60)
    return p.returncode, err


class OneWindowPerLibrary(unittest.TestCase):
    def test_a_second_start_on_the_same_library_brings_the_first_forward(self):
        folder = tempfile.mkdtemp()
        library = demo_library(folder)
        first = open_window(library, folder)
        try:
            for spelling in (library, os.path.join(folder, ".", "library.json")):
                with self.subTest(spelling=spelling):
                    code, stdout, stderr = run_launcher(["--library", spelling, "--engine", ENGINE])
                    self.assertEqual((code, stdout), (0, ""), stderr)
                    self.assertEqual(stderr, "launcher: a window is already open on %s; it was brought forward.\n"
                                     % spelling)
            self.assertIsNone(first.poll())
            # A capture draws beside the open window.
            shot = os.path.join(folder, "shot.png")
            code, stdout, stderr = run_launcher(["--screenshot", shot, "--screen", "library", "--size", "64x48",
                                                 "--library", library, "--engine", ENGINE])
            self.assertEqual((code, stdout), (0, "wrote %s (64x48)\n" % shot), stderr)
            # Another library opens a window of its own.
            other_folder = tempfile.mkdtemp()
            other = open_window(demo_library(other_folder), other_folder)
            self.assertIsNone(other.poll())
            self.assertEqual(close(other)[0], 0)
        finally:
            code, stderr = close(first)
        self.assertEqual(code, 0, stderr)
        # Closed, it no longer holds the library.
        again = open_window(library, folder)
        self.assertIsNone(again.poll())
        self.assertEqual(close(again)[0], 0)


if __name__ == "__main__":
    unittest.main()
