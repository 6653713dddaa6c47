"""Quitting ends the engine runs: a signal to the window, a capture that
waits on an engine, a live capture's build after its picture."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE
from tests.engine_cli.engine_fakes import FAKES, scripted


def started_engines(marker):
    """Process ids the engines wrote, once each file holds one."""
    pids = []
    for name in glob.glob(marker + ".*"):
        with open(name) as f:
            text = f.read()
        if text:
            pids.append(int(text))
    return pids


def running(pid):
    """Alive and not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_for(what, check, seconds=60):
    """Only a guard against a hang, never a measure."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError("gave up waiting for " + what)


def launch(args):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("KV_LAUNCHER_ENGINE", None)
    return subprocess.Popen([LAUNCHER] + args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)


def demo_library(folder):
    library = os.path.join(folder, "library.json")
    with open(os.path.join(SOURCE, "demo", "library.json")) as f, open(library, "w") as out:
        out.write(f.read())
    return library


def stop_file_engine(mode, marker):
    return '"%s" "%s" %s "%s" --' % (sys.executable, os.path.join(FAKES, "stop_file_engine.py"), mode, marker)


class QuitWhileEnginesRun(unittest.TestCase):
    def finish(self, p):
        try:
            return p.communicate(timeout=60)
        finally:
            if p.poll() is None:
                p.kill()

    def test_a_signal_to_the_window_ends_its_engines(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=sig):
                folder = tempfile.mkdtemp()
                marker = os.path.join(folder, "engine")
                # No library file yet: the first scan starts, and so does the kit status check.
                engine = scripted("pidfile:" + marker, "sleep:600")
                p = launch(["--engine", engine, "--library", os.path.join(folder, "library.json"), "--size", "320x200"])
                try:
                    wait_for("the scan and the kit check", lambda: len(started_engines(marker)) == 2 or p.poll())
                finally:
                    p.send_signal(sig)
                stdout, stderr = self.finish(p)
                self.assertEqual(p.returncode, 0, stderr)
                self.assertEqual(stdout, b"")
                for pid in started_engines(marker):
                    wait_for("engine %d to be ended" % pid, lambda: not running(pid), seconds=10)

    def test_a_capture_whose_settings_never_come_shows_them_loading_and_ends(self):
        folder = tempfile.mkdtemp()
        marker = os.path.join(folder, "engine")
        out = os.path.join(folder, "shot.png")
        p = launch(["--screenshot", out, "--screen", "settings", "--size", "320x200", "--library",
                    demo_library(folder), "--engine", scripted("pidfile:" + marker, "sleep:600")])
        stdout, stderr = self.finish(p)
        self.assertEqual(p.returncode, 0, stderr)
        self.assertEqual(stdout.decode(), "wrote %s (320x200)\n" % out)
        self.assertIn(b"launcher: no settings answer came within 5 seconds; the capture shows it still loading.\n",
                      stderr)
        pids = started_engines(marker)
        self.assertEqual(len(pids), 1)
        wait_for("the engine to be ended", lambda: not running(pids[0]), seconds=10)

    def test_a_signal_ends_a_capture_that_waits_for_its_engine(self):
        folder = tempfile.mkdtemp()
        marker = os.path.join(folder, "engine")
        out = os.path.join(folder, "shot.png")
        p = launch(["--screenshot", out, "--screen", "details", "--size", "320x200", "--library",
                    demo_library(folder), "--engine", scripted("pidfile:" + marker, "sleep:600")])
        try:
            wait_for("the settings engine", lambda: started_engines(marker) or p.poll() is not None)
        finally:
            p.send_signal(signal.SIGTERM)
        stdout, stderr = self.finish(p)
        self.assertEqual((p.returncode, stdout), (0, b""), stderr)
        self.assertFalse(os.path.exists(out))
        wait_for("the engine to be ended", lambda: not running(started_engines(marker)[0]), seconds=10)

    def test_a_live_capture_stops_its_build_by_its_own_stop_file(self):
        # The build honours its stop file: a signal mid-wait stops it, and the capture ends.
        folder = tempfile.mkdtemp()
        marker = os.path.join(folder, "engine")
        library = demo_library(folder)
        p = launch(["--screenshot", os.path.join(folder, "shot.png"), "--screen", "add", "--progress", "0", "--live",
                    "600", "--size", "320x200", "--library", library, "--engine", stop_file_engine("honours", marker)])
        try:
            wait_for("the build", lambda: started_engines(marker) or p.poll() is not None)
        finally:
            p.send_signal(signal.SIGTERM)
        stdout, stderr = self.finish(p)
        self.assertEqual(p.returncode, 0, stderr)
        pid = started_engines(marker)[0]
        wait_for("the build to end", lambda: not running(pid), seconds=10)
        # Its stop file was its own, and is gone: a window's .build.stop is never touched.
        self.assertEqual([n for n in os.listdir(folder) if n.startswith(".build.stop")], [])

    def test_a_live_captures_build_that_ignores_its_stop_file_is_ended_after_the_picture(self):
        folder = tempfile.mkdtemp()
        marker = os.path.join(folder, "engine")
        out = os.path.join(folder, "shot.png")
        p = launch(["--screenshot", out, "--screen", "add", "--progress", "0", "--live", "1", "--size", "320x200",
                    "--library", demo_library(folder), "--engine", stop_file_engine("ignores", marker)])
        try:
            wait_for("the picture", lambda: os.path.exists(out) or p.poll() is not None)
            # Written, the capture still ends its build; a second quit ends it at once.
            self.assertIsNone(p.poll())
            self.assertTrue(running(started_engines(marker)[0]))
        finally:
            p.send_signal(signal.SIGTERM)
        stdout, stderr = self.finish(p)
        self.assertEqual(p.returncode, 0, stderr)
        self.assertTrue(stdout.decode().endswith("wrote %s (320x200)\n" % out), stdout)
        wait_for("the build to be ended", lambda: not running(started_engines(marker)[0]), seconds=10)


if __name__ == "__main__":
    unittest.main()
