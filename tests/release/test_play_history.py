import calendar
import os
import time
import unittest

from tests.release.support import EngineCase
from korvane_engine import play_history


class PlayHistoryTest(EngineCase):
    def play(self, *extra, env=None, game="ember"):
        return self.catalog("play", "--library", self.library, "--game", game, "--stop-file", self.stop_file,
                            *extra, env=env)

    @staticmethod
    def seconds_of(lines):
        exited = next(l for l in lines if l.startswith("EXITED "))
        return int(exited.rsplit("seconds=", 1)[1])

    def test_runs_and_seconds_add_up_across_runs_and_play_only_mode(self):
        self.built_ember()
        env = dict(self.env, KV_GAME_SECONDS="1.2")
        before = int(time.time())
        first = self.seconds_of(self.ok(self.play(env=env)).stdout.splitlines())
        second = self.seconds_of(self.play("--exit-with-game", env=env).stderr.splitlines())
        after = int(time.time())
        play = self.game("ember")["play"]
        self.assertEqual(play["runs"], 2)
        self.assertGreaterEqual(first, 1)
        self.assertEqual(play["total_seconds"], first + second)
        self.assertEqual(play["last_seconds"], second)
        started = calendar.timegm(time.strptime(play["last_started"], "%Y-%m-%dT%H:%M:%SZ"))
        self.assertTrue(before <= started <= after, play["last_started"])
        # A scan rebuilds every record; the history stays.
        self.ok(self.catalog("scan", "--library", self.library))
        self.assertEqual(self.game("ember")["play"], play)

    def test_a_run_that_did_not_start_adds_nothing(self):
        build = self.built_ember()
        before = self.game("ember").get("play")
        os.unlink(build["exe"])
        self.refused(self.play(), "not on this PC")
        self.assertNotIn("play", self.game("flint"))
        self.refused(self.play(game="flint"), "not built")
        self.assertEqual(self.game("ember").get("play"), before)
        self.assertNotIn("play", self.game("flint"))

    def test_a_library_spoiled_during_the_run_is_left_as_it_is(self):
        self.built_ember()
        proc = self.start_catalog("play", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file,
                                  env=dict(self.env, KV_GAME_SECONDS="60"))
        self.read_until(proc.stdout, lambda l: l.startswith("STARTED "))
        self.library.write_text('{"games": [', encoding="utf-8")
        self.stop_file.touch()
        out, _err = proc.communicate(timeout=60)
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(self.library.read_text(encoding="utf-8"), '{"games": [')
        warn = [l for l in out.splitlines() if l.startswith("WARN ")]
        self.assertEqual(len(warn), 1, out)
        self.assertIn("not recorded", warn[0])
        self.assertIn("not valid JSON", warn[0])

    def test_a_library_moved_away_during_the_run_is_not_made_again(self):
        self.built_ember()
        proc = self.start_catalog("play", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file,
                                  env=dict(self.env, KV_GAME_SECONDS="60"))
        self.read_until(proc.stdout, lambda l: l.startswith("STARTED "))
        moved = self.tmp / "elsewhere.json"
        os.replace(self.library, moved)
        self.stop_file.touch()
        out, _err = proc.communicate(timeout=60)
        self.assertEqual(proc.returncode, 0)
        self.assertFalse(self.library.exists())
        warn = [l for l in out.splitlines() if l.startswith("WARN ")]
        self.assertEqual(len(warn), 1, out)
        self.assertIn("not recorded", warn[0])
        self.assertIn("library.json", warn[0])
        self.library = moved
        self.assertNotIn("play", self.game("ember"))

    def test_a_damaged_record_counts_from_nothing(self):
        cases = [("not an object", "yes", 1, 5), ("numbers as text", {"runs": "3", "total_seconds": "9"}, 1, 5),
                 ("negative", {"runs": -2, "total_seconds": -40}, 1, 5), ("a flag", {"runs": True}, 1, 5),
                 ("good", {"runs": 2, "total_seconds": 100}, 3, 105)]
        for name, old, runs, total in cases:
            with self.subTest(name):
                record = {"id": "ember", "play": old}
                play_history.add_run(record, 0, 5)
                self.assertEqual((record["play"]["runs"], record["play"]["total_seconds"]), (runs, total))
                self.assertEqual(record["play"]["last_started"], "1970-01-01T00:00:00Z")


if __name__ == "__main__":
    unittest.main()
