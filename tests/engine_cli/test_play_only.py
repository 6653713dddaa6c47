import json
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE
from tests.engine_cli.engine_fakes import scripted

NO_RESULT = "launcher: the setup engine ended without a game result (exit code %d).\n"


def result(kind, code, game="ember", end="\\n"):
    return "out:GAME_RESULT game=%s kind=%s code=%s%s" % (game, kind, code, end)


def play(engine, *extra, game="ember", env=None):
    """Exit code, standard output and standard error (bytes) of launcher --play."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", **(env or {}))
    env.pop("KV_LAUNCHER_ENGINE", None)
    p = subprocess.run([LAUNCHER, "--play", game, "--engine", engine] + list(extra), env=env,
                       capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    return p.returncode, p.stdout, p.stderr


class PlayOnlyExitCodes(unittest.TestCase):
    def test_each_ending_of_the_engine(self):
        cases = [
            ("result and equal exit", [result("exit", 0), "exit:0"], 0, ""),
            ("a game code that collides", [result("exit", 90), "exit:92"], 92, ""),
            ("the collision needs the engine to agree", [result("exit", 90), "exit:90"], 90, NO_RESULT % 90),
            ("a signal", [result("signal", 11), "exit:92"], 92, ""),
            ("signal code 0 never matches", [result("signal", 0), "exit:0"], 90, NO_RESULT % 0),
            ("another game", [result("exit", 0, game="jade"), "exit:0"], 90, NO_RESULT % 0),
            ("text after the number", [result("exit", "0 ok"), "exit:0"], 90, NO_RESULT % 0),
            ("two carriage returns", [result("exit", 0, end="\\r\\r\\n"), "exit:0"], 90, NO_RESULT % 0),
            ("one carriage return", [result("exit", 4, end="\\r\\n"), "exit:4"], 4, ""),
            ("an empty line first", ["out:\\n", result("exit", 0), "exit:0"], 90, NO_RESULT % 0),
            ("no final line feed", [result("exit", 7, end=""), "exit:7"], 7, ""),
            ("exit code differs", [result("exit", 5), "exit:6"], 90, NO_RESULT % 6),
            ("silent, 91", ["exit:91"], 91, ""),
            ("silent, 90", ["exit:90"], 90, ""),
            ("silent, 3", ["exit:3"], 90, NO_RESULT % 3),
        ]
        for what, steps, code, stderr in cases:
            with self.subTest(what):
                got, stdout, err = play(scripted(*steps))
                self.assertEqual((got, err.decode()), (code, stderr))
                self.assertEqual(stdout, b"")

    def test_an_engine_that_cannot_start(self):
        code, stdout, stderr = play('"/nonexistent/kv-engine" "play"')
        self.assertEqual(code, 90)
        text = stderr.decode()
        self.assertTrue(text.startswith("REASON The launcher could not start its setup engine ("), text)
        self.assertTrue(text.endswith(").\n" + NO_RESULT % -1), text)

    def test_refuses_without_an_engine_or_with_a_screenshot(self):
        message = b"--play needs an engine command and cannot be combined with --screenshot\n"
        for engine, extra in (("   ", []), (scripted("exit:0"), ["--screenshot", "/tmp/kv-never.png"])):
            with self.subTest(engine=engine, extra=extra):
                self.assertEqual(play(engine, *extra), (91, b"", message))

    def test_the_engine_gets_the_play_arguments(self):
        library = os.path.join(tempfile.mkdtemp(), "library.json")
        code, _, stderr = play(scripted("args:err", result("exit", 0), "exit:0"), "--library", library)
        self.assertEqual(code, 0)
        self.assertEqual(stderr.decode(), 'ARGS ["play", "--library", "%s", "--game", "ember", "--exit-with-game"]\n'
                         % library)


class PlayOnlyErrorStream(unittest.TestCase):
    def test_is_relayed_unchanged_while_the_game_runs(self):
        folder = tempfile.mkdtemp()
        gate = os.path.join(folder, "game-may-end")
        engine = scripted("err:started \\x00\\xff\\n", "waitfile:" + gate, "err:ended\\n", result("exit", 3), "exit:3")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy")
        p = subprocess.Popen([LAUNCHER, "--play", "ember", "--engine", engine], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            first, deadline = b"", time.monotonic() + 60
            while not first.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([p.stderr], [], [], 1)
                if ready:
                    first += os.read(p.stderr.fileno(), 4096)
            self.assertEqual(first, b"started \x00\xff\n")
            self.assertIsNone(p.poll())
            open(gate, "w").close()
            stdout, rest = p.communicate(timeout=60)
        finally:
            if p.poll() is None:
                p.kill()
        self.assertEqual(rest, b"ended\n")
        self.assertEqual(stdout, b"")
        self.assertEqual(p.returncode, 3)


class PlayOnlyHistory(unittest.TestCase):
    def test_each_run_adds_to_the_games_play_record(self):
        world = os.path.join(tempfile.mkdtemp(), "demo")
        made = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"), world,
                               "--library"], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        library = os.path.join(world, "library.json")
        engine = '"%s" "%s"' % (sys.executable, os.path.join(SOURCE, "tools", "release", "catalog.py"))
        for _ in range(2):
            code, stdout, _ = play(engine, "--library", library, game="garnet", env={"KV_GAME_SECONDS": "1.1"})
            self.assertEqual((code, stdout), (0, b""))
        with open(library, encoding="utf-8") as f:
            garnet = next(g for g in json.load(f)["games"] if g["id"] == "garnet")
        self.assertEqual(garnet["play"]["runs"], 2)
        self.assertGreaterEqual(garnet["play"]["total_seconds"], 2)
        self.assertRegex(garnet["play"]["last_started"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")


if __name__ == "__main__":
    unittest.main()
