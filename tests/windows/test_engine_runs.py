"""The Windows launcher under wine running its engine: play-only mode, finding
the bundled interpreter beside itself, and arguments through the process call."""
import os
import shutil
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, FakeEngine, run_launcher
from tests.windows.test_windows_build import windows_path

NO_RESULT = "launcher: the setup engine ended without a game result (exit code %d).\n"


def library_file(folder):
    path = os.path.join(folder, "library.json")
    with open(path, "w") as f:
        f.write('{"port_version": "0.4.3", "games": [{"id": "ember", "state": "built", "order": 1}]}')
    return path


class PlayOnly(unittest.TestCase):
    def test_relays_error_output_and_exits_with_the_game_result(self):
        cases = [
            # engine standard output, standard error, exit code -> launcher exit code, standard error
            (b"GAME_RESULT game=ember kind=exit code=0\n", b"starting\r\nrunning \xc3\xbc\n", 0, 0,
             "starting\r\nrunning \u00fc\n"),
            (b"GAME_RESULT game=ember kind=exit code=7", b"", 7, 7, ""),
            (b"GAME_RESULT game=ember kind=exit code=90\r\n", b"", 92, 92, ""),
            (b"GAME_RESULT game=ember kind=signal code=11\n", b"two CRs\r\r\n", 92, 92, "two CRs\r\r\n"),
            (b"", b"", 91, 91, ""),
            (b"\nGAME_RESULT game=ember kind=exit code=3\n", b"", 3, 90, NO_RESULT % 3),
            (b"GAME_RESULT game=jade kind=exit code=3\n", b"", 3, 90, NO_RESULT % 3),
        ]
        for out, err, engine_code, code, message in cases:
            with self.subTest(out=out, err=err, engine_code=engine_code):
                folder = tempfile.mkdtemp()
                library = library_file(folder)
                engine = FakeEngine(folder, stdout=out, stderr=err, exit_code=engine_code)
                result = run_launcher(["--play", "ember", "--library", library, "--engine", engine.command()],
                                      env=engine.env)
                self.assertEqual(result, (code, "", message))
                self.assertEqual(engine.received(), [engine.program, "play", "--library", library,
                                                     "--game", "ember", "--exit-with-game"])

    def test_arguments_with_spaces_quotes_and_backslashes_reach_the_engine(self):
        folder = tempfile.mkdtemp()
        tools = os.path.join(folder, "Program Files", "engine (x86)")
        os.makedirs(tools)
        engine = FakeEngine(folder, program=os.path.join(tools, "py thon.exe"), exit_code=0,
                            stdout=b'GAME_RESULT game=ember "gold" \\ kind=exit code=0\n')
        command = '"%s" "--opt=a b" C:\\dir\\\\ x"y z"w' % engine.program
        library = os.path.join(folder, 'My "Games"\\', "lib.json")
        game = 'ember "gold" \\'
        code, _, stderr = run_launcher(["--play", game, "--library", library, "--engine", command], env=engine.env)
        self.assertEqual((code, stderr), (0, ""))
        self.assertEqual(engine.received(), [engine.program, "--opt=a b", "C:\\dir\\\\", "xy zw", "play",
                                             "--library", library, "--game", game, "--exit-with-game"])

    def test_capture_preload_passes_the_data_folder_intact(self):
        folder = tempfile.mkdtemp()
        engine = FakeEngine(folder, stdout=b"{}")
        data = 'D:\\Saved "Games"\\Korvane\\'
        out = os.path.join(folder, "x.png")
        code, _, stderr = run_launcher(["--screenshot", out, "--screen", "details", "--size", "64x48",
                                        "--library", library_file(folder), "--engine", engine.command(),
                                        "--data", data], env=engine.env)
        self.assertEqual(code, 0, stderr)
        self.assertEqual(engine.received(), [engine.program, "get-settings", "--data", data])


class LiveCapture(unittest.TestCase):
    """A build job's worker thread reads the engine's merged output as it comes."""

    def test_a_live_build_streams_the_engine_output(self):
        folder = tempfile.mkdtemp()
        library = os.path.join(folder, "library.json")
        with open(library, "w") as f:
            f.write('{"port_version": "0.4.3", "games": [{"id": "flint", "state": "ready_to_build", "order": 1}]}')
        engine = FakeEngine(folder, stdout=b"PROGRESS name=compile pct=40\r\nlog line\r\nRESULT ok=1\n",
                            stderr=b"note from stderr\n")
        out = os.path.join(folder, "live.png")
        code, stdout, stderr = run_launcher(["--screenshot", out, "--screen", "add", "--progress", "0", "--live", "60",
                                             "--size", "64x48", "--library", library, "--engine", engine.command()],
                                            env=engine.env, timeout=90)
        self.assertEqual(code, 0, stderr)
        # Progress lines are not kept as lines; carriage returns are dropped.
        self.assertEqual(stdout, "live: task=build result=1 proc=0 lines=3\nlive: note from stderr\n"
                                 "live: log line\nlive: RESULT ok=1\nwrote %s (64x48)\n" % out)
        argv = engine.received()
        self.assertEqual(argv[:7], [engine.program, "build", "--library", library, "--game", "flint", "--stop-file"])
        # A capture's stop file is its own, never the one a window on the same library uses.
        self.assertRegex(argv[7], r"[/\\]\.build\.stop-\d+$")


class BundledInterpreter(unittest.TestCase):
    """Without --engine, the interpreter beside the program runs the catalog script."""

    def install(self, interpreters):
        folder = tempfile.mkdtemp()
        install = os.path.join(folder, "Korvane Launcher")
        os.makedirs(os.path.join(install, "python"))
        os.makedirs(os.path.join(install, "tools", "release"))
        open(os.path.join(install, "tools", "release", "catalog.py"), "w").close()
        shutil.copy(LAUNCHER, install)
        for name in interpreters:
            if name.endswith("/"):
                os.makedirs(os.path.join(install, "python", name))
            else:
                shutil.copy(FakeEngine.PROGRAM, os.path.join(install, "python", name))
        return folder, install

    def test_prefers_pythonw_then_python(self):
        cases = [(["pythonw.exe", "python.exe"], "pythonw.exe"), (["python.exe"], "python.exe"),
                 (["pythonw.exe/", "python.exe"], "python.exe"), (["pythonw.exe"], "pythonw.exe")]
        for present, chosen in cases:
            with self.subTest(present=present):
                folder, install = self.install(present)
                engine = FakeEngine(folder, stdout=b"GAME_RESULT game=ember kind=exit code=5\n", exit_code=5)
                result = run_launcher(["--play", "ember"], env=engine.env, cwd=folder,
                                      launcher=os.path.join(install, "launcher.exe"))
                self.assertEqual(result, (5, "", ""))
                base = windows_path(install) + "\\"
                self.assertEqual(engine.received(), [base + "python\\" + chosen, base + "tools\\release\\catalog.py",
                                                     "play", "--library", base + "library.json", "--game", "ember",
                                                     "--exit-with-game"])

    def test_without_one_the_start_failure_is_reported(self):
        folder, install = self.install([])
        code, stdout, stderr = run_launcher(["--play", "ember"], cwd=folder,
                                            launcher=os.path.join(install, "launcher.exe"))
        self.assertEqual((code, stdout), (90, ""))
        self.assertTrue(stderr.startswith("REASON The launcher could not start its setup engine ("), stderr)
        self.assertTrue(stderr.endswith(").\n" + NO_RESULT % -1), stderr)


if __name__ == "__main__":
    unittest.main()
