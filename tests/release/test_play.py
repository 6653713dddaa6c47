import os
import signal
import unittest
from pathlib import Path

from tests.release.support import TIMEOUT, EngineCase


class PlayTest(EngineCase):
    def play(self, *extra, env=None, game="ember"):
        return self.catalog("play", "--library", self.library, "--game", game, "--stop-file", self.stop_file, *extra, env=env)

    def test_reports_start_logs_and_the_real_exit_code(self):
        self.built_ember()
        done = self.ok(self.play(env=dict(self.env, KV_GAME_EXIT_CODE="3")))
        lines = done.stdout.splitlines()
        self.assertTrue(lines[0].startswith("LOG path="))
        self.assertTrue(any(l.startswith("STARTED game=ember ") for l in lines))
        game_log = Path(next(l for l in lines if l.startswith("GAMELOG path="))[len("GAMELOG path="):])
        self.assertIn("closing with exit code 3", game_log.read_text(encoding="utf-8"))
        self.assertRegex(lines[-1], r"^EXITED game=ember code=3 seconds=\d+$")
        self.assertEqual(done.stderr, "")

    def test_play_only_prints_exactly_the_result_line(self):
        self.built_ember()
        cases = [("0", 0), ("7", 7), ("90", 92), ("91", 92), ("255", 255)]
        for code, exit_code in cases:
            with self.subTest(code=code):
                done = self.play("--exit-with-game", env=dict(self.env, KV_GAME_EXIT_CODE=code))
                self.assertEqual(done.stdout, "GAME_RESULT game=ember kind=exit code=%s\n" % code)
                self.assertEqual(done.returncode, exit_code)
                self.assertIn("EXITED game=ember code=%s" % code, done.stderr)

    def test_stop_file_ends_the_game(self):
        self.built_ember()
        env = dict(self.env, KV_GAME_SECONDS="60")
        for play_only in (False, True):
            with self.subTest(play_only=play_only):
                if self.stop_file.exists():
                    os.unlink(self.stop_file)
                extra = ["--exit-with-game"] if play_only else []
                proc = self.start_catalog("play", "--library", self.library, "--game", "ember", "--stop-file",
                                          self.stop_file, *extra, env=env)
                self.read_until(proc.stderr if play_only else proc.stdout, lambda l: l.startswith("STARTED "))
                self.stop_file.touch()
                out, err = proc.communicate(timeout=TIMEOUT)
                report = (err if play_only else out).splitlines()
                self.assertIn("STOPPED game=ember", report)
                self.assertTrue(report[-1].startswith("EXITED game=ember code="), report)
                if play_only:
                    self.assertEqual(len(out.splitlines()), 1)
                    self.assertEqual(proc.returncode, 92 if os.name != "nt" else 1)
                    if os.name != "nt":
                        self.assertEqual(out, "GAME_RESULT game=ember kind=signal code=%d\n" % signal.SIGTERM)

    def test_refusals(self):
        build = self.built_ember()
        cases = [("not built", "flint", None, "not built yet"),
                 ("a collection", "collection", None, "collection"),
                 ("unknown", "nosuchgame", None, "There is no game"),
                 ("changed program", "ember", lambda: Path(build["exe"]).write_text("print('other')\n"), "changed"),
                 ("program gone", "ember", lambda: os.unlink(build["exe"]), "not on this PC")]
        for name, game, spoil, words in cases:
            with self.subTest(name):
                if spoil:
                    spoil()
                self.refused(self.play(game=game), words)
                done = self.play("--exit-with-game", game=game)
                self.assertEqual((done.stdout, done.returncode), ("", 90))
                self.assertIn("REASON ", done.stderr)
                self.assertIn(words, done.stderr)

    def test_play_only_usage_error_exits_91_silently_on_stdout(self):
        done = self.catalog("play", "--library", self.library, "--exit-with-game")
        self.assertEqual((done.stdout, done.returncode), ("", 91))

    def test_another_projects_program_starts_from_its_folder(self):
        program = self.tmp / "Emberfall" / "Emberfall.py"
        program.parent.mkdir()
        program.write_text("import os, sys\nopen('ran-here.txt', 'w').write(os.getcwd())\nsys.exit(4)\n")
        self.ok(self.catalog("unofficial-set", "--library", self.library, "--game", "emberfall", program))
        done = self.ok(self.play(game="emberfall"))
        self.assertIn("EXITED game=emberfall code=4", done.stdout)
        self.assertEqual(Path((program.parent / "ran-here.txt").read_text()).resolve(), program.parent.resolve())


if __name__ == "__main__":
    unittest.main()
