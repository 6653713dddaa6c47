import os
import subprocess
import sys
import tempfile
import unittest

from tests.cli.launcher_run import SOURCE, read_png, run_launcher
from tests.engine_cli.engine_fakes import scripted


class LiveCapture(unittest.TestCase):
    def test_a_live_capture_follows_a_real_build_of_the_stand_in_engine(self):
        world = os.path.join(tempfile.mkdtemp(), "demo")
        made = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"), world,
                               "--library"], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        engine = '"%s" "%s"' % (sys.executable, os.path.join(SOURCE, "tools", "release", "catalog.py"))
        out = os.path.join(world, "live.png")
        # The add screen stages the first game ready to build; --live runs it for real.
        code, stdout, stderr = run_launcher(
            ["--screenshot", out, "--screen", "add", "--progress", "0", "--live", "120", "--size", "320x200",
             "--library", os.path.join(world, "library.json"), "--engine", engine],
            env={"KV_ENGINE_PACE": "1"}, timeout=150)
        self.assertEqual(code, 0, stderr)
        lines = stdout.splitlines()
        self.assertRegex(lines[0], r"^live: task=build result=1 proc=0 lines=\d+$")
        live = [line for line in lines if line.startswith("live: ")][1:]
        self.assertEqual(len(live), 8, stdout)
        self.assertTrue(live[-1].startswith("live: RESULT ok=1"), stdout)
        self.assertTrue(any(line.startswith("live: stage: ") for line in live), stdout)
        self.assertEqual(lines[-1], "wrote %s (320x200)" % out)
        self.assertEqual(read_png(out)[:2], (320, 200))

    def test_a_negative_live_wait_waits_for_nothing(self):
        world = os.path.join(tempfile.mkdtemp(), "demo")
        subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"), world, "--library"],
                       capture_output=True, text=True, check=True)
        go = os.path.join(world, "go")
        out = os.path.join(world, "live.png")
        try:
            # The engine waits until the test lets it go; the capture must not wait for it.
            code, stdout, stderr = run_launcher(
                ["--screenshot", out, "--screen", "add", "--progress", "0", "--live", "-1", "--size", "320x200",
                 "--library", os.path.join(world, "library.json"),
                 "--engine", scripted("out:WORKING\\n", "waitfile:" + go)], timeout=60)
        finally:
            open(go, "w").close()
        self.assertEqual(code, 0, stderr)
        self.assertRegex(stdout.splitlines()[0], r"^live: task=build result=-1 proc=0 lines=\d+$")
        self.assertEqual(stdout.splitlines()[-1], "wrote %s (320x200)" % out)


if __name__ == "__main__":
    unittest.main()
