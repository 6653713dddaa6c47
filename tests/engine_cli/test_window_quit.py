import glob
import os
import signal
import subprocess
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER
from tests.engine_cli.engine_fakes import scripted


def started_engines(marker):
    """Process ids the engines wrote, once each file holds one."""
    pids = []
    for name in glob.glob(marker + ".*"):
        with open(name) as f:
            text = f.read()
        if text:
            pids.append(int(text))
    return pids


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


class QuitWhileEnginesRun(unittest.TestCase):
    def test_the_window_ends_normally_and_leaves_the_engines_running(self):
        folder = tempfile.mkdtemp()
        marker = os.path.join(folder, "engine")
        release = os.path.join(folder, "engines-may-end")
        # No library file yet: the first scan starts, and so does the kit status check.
        engine = scripted("pidfile:" + marker, "waitfile:" + release)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.pop("KV_LAUNCHER_ENGINE", None)
        p = subprocess.Popen([LAUNCHER, "--engine", engine, "--library", os.path.join(folder, "library.json"),
                              "--size", "320x200"], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        pids = []
        try:
            deadline = time.monotonic() + 60
            while len(pids) < 2 and time.monotonic() < deadline and p.poll() is None:
                time.sleep(0.05)
                pids = started_engines(marker)
            self.assertEqual(len(pids), 2, "the scan and the kit check should both have started")
            # SDL turns SIGTERM into the window's quit event.
            p.send_signal(signal.SIGTERM)
            stdout, stderr = p.communicate(timeout=60)
            self.assertEqual(p.returncode, 0, stderr)
            self.assertEqual(stdout, b"")
            self.assertTrue(all(alive(pid) for pid in pids), "the engines must not be killed")
        finally:
            if p.poll() is None:
                p.kill()
            open(release, "w").close()


if __name__ == "__main__":
    unittest.main()
