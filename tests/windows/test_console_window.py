"""Engine processes start without a console window of their own. A windowed
launcher that starts a console program (the bundled python.exe, an --engine
such as py) would otherwise flash one up at every engine run; wine shows that
window only with a display."""
import subprocess
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, FakeEngine
from tests.windows.display_session import display_session, wine_command
from tests.windows.test_engine_runs import library_file
from tests.windows.test_windows_build import windows_path


class EngineConsole(unittest.TestCase):
    def test_a_console_engine_gets_no_console_window(self):
        folder = tempfile.mkdtemp()
        library = library_file(folder)
        engine = FakeEngine(folder, stdout=b"GAME_RESULT game=ember kind=exit code=0\n")
        with display_session() as env:
            env.update(engine.env)
            # First the same program in a console of its own, so that a
            # window this session would not show cannot pass for none.
            subprocess.run(wine_command("cmd.exe", "/c", "start", "", "/wait", windows_path(engine.program)),
                           env=env, capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
            self.assertIs(engine.had_console_window(), True)
            p = subprocess.run(wine_command(LAUNCHER, "--play", "ember", "--library", library,
                                            "--engine", engine.command()),
                               env=env, capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
        self.assertEqual(p.returncode, 0, p.stderr.decode("utf-8", "replace"))
        self.assertIs(engine.had_console_window(), False)


if __name__ == "__main__":
    unittest.main()
