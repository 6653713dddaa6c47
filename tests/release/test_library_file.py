import subprocess
import unittest
from unittest import mock

from tests.release.support import CATALOG, PYTHON, TIMEOUT, EngineCase
from korvane_engine import atomic, library_file


class InterruptedWriteTest(EngineCase):
    def test_failure_between_temp_file_and_rename_keeps_the_old_file(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        before = self.library.read_bytes()
        with mock.patch.object(atomic.os, "replace", side_effect=OSError("power cut")):
            with self.assertRaises(OSError):
                library_file.update(self.library, lambda doc: doc["prefs"].__setitem__("theme", "light"))
        self.assertEqual(self.library.read_bytes(), before)
        self.assertEqual([p.name for p in self.tmp.glob(".library.json.*")], [])

    def test_a_temp_file_left_by_a_crash_changes_nothing(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        (self.tmp / ".library.json.abc123.tmp").write_text('{"prefs": {"theme": "li', encoding="utf-8")
        self.ok(self.catalog("set-pref", "--library", self.library, "debug_info", "on"))
        self.assertEqual(self.doc()["prefs"]["theme"], "dark")
        self.assertEqual(self.doc()["prefs"]["debug_info"], "on")


class ConcurrentWritersTest(EngineCase):
    def test_many_writers_at_once_lose_nothing(self):
        folders = []
        for i in range(6):
            folders.append(self.tmp / ("folder%d" % i))
            folders[-1].mkdir()
        runs = [PYTHON + [str(CATALOG), "set-location", "--library", str(self.library), "library_folders",
                 str(f), "--add"] for f in folders]
        runs += [PYTHON + [str(CATALOG), "set-pref", "--library", str(self.library), name, "on"]
                 for name in ("debug_info", "update_check", "unofficial")]
        procs = [subprocess.Popen(r, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE) for r in runs]
        for p in procs:
            out, err = p.communicate(timeout=TIMEOUT)
            self.assertEqual(p.returncode, 0, out + err)
        doc = self.doc()
        self.assertEqual(sorted(doc["locations"]["library_folders"]), sorted(str(f) for f in folders))
        self.assertEqual([doc["prefs"][n] for n in ("debug_info", "update_check", "unofficial")], ["on"] * 3)

    def test_a_build_finishing_while_a_preference_is_set_keeps_both(self):
        self.ember_world()
        env = dict(self.env, KV_ENGINE_PACE="1")
        build = self.start_catalog("build", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file, env=env)
        self.read_until(build.stdout, lambda line: line.startswith("PROGRESS name=ppu-lift"))
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "light"))
        rest, _err = build.communicate(timeout=TIMEOUT)
        self.assertIn("RESULT ok=1", rest)
        self.assertEqual(self.doc()["prefs"]["theme"], "light")
        self.assertEqual(self.game("ember")["state"], "built")


class DamagedLibraryTest(EngineCase):
    CONTENTS = {
        "empty": b"",
        "truncated": b'{"port_version": "0.4.3", "games": [{"id": "ember", "sta',
        "not json": b"library, but not as we know it",
        "a list": b"[1, 2, 3]",
        "not utf-8": b'{"prefs": {"theme": "\xff\xfe"}}',
    }

    def test_reported_with_a_sentence_and_never_overwritten(self):
        folder = self.tmp / "Games"
        folder.mkdir()
        commands = [("scan", "--library", self.library),
                    ("override", "--library", self.library, "--game", "ember", "--slot", "saves", folder),
                    ("build", "--library", self.library, "--game", "ember")]
        for name, content in self.CONTENTS.items():
            for command in commands:
                with self.subTest(content=name, command=command[0]):
                    self.library.write_bytes(content)
                    done = self.catalog(*command)
                    if command[0] == "build":
                        self.assertNotEqual(done.returncode, 0)
                        reasons = [l for l in done.stdout.splitlines() if l.startswith("REASON ")]
                        self.assertEqual(len(reasons), 1, done.stdout)
                        self.assertIn("library.json", reasons[0])
                    else:
                        self.refused(done, "library.json")
                    self.assertEqual(self.library.read_bytes(), content)


if __name__ == "__main__":
    unittest.main()
