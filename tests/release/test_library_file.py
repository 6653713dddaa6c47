import contextlib
import errno
import io
import json
import os
import signal
import stat
import subprocess
import time
import unittest
from unittest import mock

from tests.release.support import CATALOG, PYTHON, TIMEOUT, EngineCase
from korvane_engine import atomic, catalog_cli, library_file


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

    def test_the_next_write_removes_what_interrupted_writes_left(self):
        data = self.tmp / "data"
        data.mkdir()
        left = [self.tmp / ".library.json.abc123.tmp", self.tmp / ".library.json.9f8e7d6c.tmp",
                data / ".shared.ini.0011aabb.tmp"]
        for path in left:
            path.write_bytes(b"x" * 1000)
        other = self.tmp / ".games.json.1234.tmp"  # another file's: not ours to remove
        other.write_bytes(b"x")
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        self.ok(self.catalog("set-setting", "--data", data, "--shared", "display.mode", "borderless"))
        self.assertEqual([p for p in left if p.exists()], [])
        self.assertTrue(other.exists())

    def test_writers_killed_at_any_moment_leave_the_library_whole_and_no_temp_files_behind(self):
        # A library of a few megabytes, so that kills land inside writes too.
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        doc = self.doc()
        doc["padding"] = "p" * (3 * 1024 * 1024)
        self.library.write_text(json.dumps(doc), encoding="utf-8")
        for i in range(12):
            proc = subprocess.Popen(PYTHON + [str(CATALOG), "set-pref", "--library", str(self.library), "debug_info",
                                              "on" if i % 2 else "off"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.05 + 0.02 * i)
            proc.send_signal(signal.SIGKILL)
            proc.wait(TIMEOUT)
            json.loads(self.library.read_text(encoding="utf-8"))
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "light"))
        self.assertEqual(list(self.tmp.glob(".library.json.*")), [])
        self.assertEqual((self.doc()["prefs"]["theme"], len(self.doc()["padding"])), ("light", 3 * 1024 * 1024))


class FileKindTest(EngineCase):
    def test_a_linked_library_is_written_through_to_its_target(self):
        target = self.tmp / "synced" / "library.json"
        target.parent.mkdir()
        self.library.symlink_to(target)
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        self.ok(self.catalog("set-pref", "--library", self.library, "debug_info", "on"))
        self.assertTrue(self.library.is_symlink())
        self.assertEqual(json.loads(target.read_text(encoding="utf-8"))["prefs"]["theme"], "dark")
        self.assertEqual(self.doc()["prefs"]["debug_info"], "on")

    def test_files_keep_their_mode_and_new_ones_get_the_usual_one(self):
        data = self.tmp / "data"
        umask = os.umask(0o022)
        os.umask(umask)
        writes = [("library", self.library, ("set-pref", "--library", self.library, "theme"), ("dark", "light")),
                  ("settings", data / "shared.ini", ("set-setting", "--data", data, "--shared", "display.mode"),
                   ("fullscreen", "windowed")),
                  ("online", self.tmp / "shared" / "repsn.ini", ("set-online", "--shared-dir", self.tmp / "shared", "--server"),
                   ("a.example.net", "b.example.net"))]
        for name, path, argv, (first, second) in writes:
            with self.subTest(name):
                self.ok(self.catalog(*argv, first))
                self.assertEqual(stat.S_IMODE(path.stat().st_mode), 0o666 & ~umask)
                path.chmod(0o640)
                self.ok(self.catalog(*argv, second))
                self.assertIn(second, path.read_text(encoding="utf-8"))
                self.assertEqual(stat.S_IMODE(path.stat().st_mode), 0o640)


class OperatingSystemFailureTest(EngineCase):
    def run_main(self, argv):
        stdout = io.StringIO()
        with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(io.StringIO()), \
                mock.patch.dict(os.environ, self.env):
            code = catalog_cli.main([str(a) for a in argv])
        return code, stdout.getvalue()

    @staticmethod
    def refuse_temp_files(real):
        def fake(path, *args, **kw):
            if str(path).endswith(".tmp"):
                raise PermissionError(errno.EACCES, "Permission denied", str(path))
            return real(path, *args, **kw)
        return fake

    def test_each_is_one_plain_sentence_and_nothing_is_half_written(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        before = self.library.read_bytes()
        long_name = self.tmp / ("n" * 300) / "Built"
        data = self.tmp / "data"
        settings = ["set-setting", "--data", data, "--game", "ember", "display.mode", "fullscreen"]
        self.ok(self.catalog(*settings[:-1], "borderless"))
        ini = data / "games" / "ember.ini"
        ini_before = ini.read_bytes()
        cases = [("full disk", mock.patch.object(atomic.os, "fsync", side_effect=OSError(errno.ENOSPC, "No space left")),
                  ["set-pref", "--library", self.library, "theme", "light"], "the disk is full", "library.json"),
                 ("permission refused", mock.patch.object(atomic.os, "open", self.refuse_temp_files(os.open)),
                  ["set-pref", "--library", self.library, "theme", "light"], "permission was refused", "library.json"),
                 ("permission refused for a game's settings", mock.patch.object(atomic.os, "open",
                                                                                self.refuse_temp_files(os.open)),
                  settings, "permission was refused", "ember.ini"),
                 ("full disk for a game's settings", mock.patch.object(atomic.os, "fsync",
                                                                       side_effect=OSError(errno.ENOSPC, "No space left")),
                  settings, "the disk is full", "ember.ini"),
                 ("name too long", contextlib.nullcontext(),
                  ["set-location", "--library", self.library, "build", long_name], "a name in the path is too long", "")]
        for name, fault, argv, words, file_named in cases:
            with self.subTest(name):
                with fault:
                    code, printed = self.run_main(argv)
                self.assertEqual(code, 1)
                lines = printed.splitlines()
                self.assertEqual(len(lines), 1, printed)
                self.assertIn(words, lines[0])
                self.assertIn(file_named, lines[0])
                self.assertNotIn(".tmp", lines[0])
                self.assertNotIn("unexpectedly", lines[0])
                self.assertNotIn("n" * 100, lines[0])
                self.assertTrue(lines[0].endswith("."))
                self.assertEqual(self.library.read_bytes(), before)
                self.assertEqual(ini.read_bytes(), ini_before)
                self.assertEqual(list(self.tmp.glob(".library.json.*")) + list(ini.parent.glob("*.tmp")), [])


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
        "nested 100,000 deep": b'{"games": ' + b"[" * 100000 + b"]" * 100000 + b"}",
        "a 5,000-digit number": b'{"format": ' + b"9" * 5000 + b"}",
        "a number beyond a double": b'{"format": 1e400}',
        "NaN": b'{"format": NaN}',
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
                    self.assertNotIn("unexpectedly", done.stdout)
                    self.assertEqual(self.library.read_bytes(), content)


class DuplicateNameTest(EngineCase):
    """The launcher's reader takes the first of two members with one name; so does the engine."""

    def test_the_first_value_counts_and_is_kept(self):
        cases = [("two prefs objects", '{"prefs": {"theme": "dark"}, "prefs": {"theme": "light"}}',
                  lambda doc: doc["prefs"]["theme"], "dark"),
                 ("a name twice in one object", '{"prefs": {"theme": "dark", "theme": "light"}}',
                  lambda doc: doc["prefs"]["theme"], "dark"),
                 ("two locations objects", '{"locations": {"build": "/first"}, "locations": {"build": "/second"}}',
                  lambda doc: doc["locations"]["build"], "/first")]
        for name, text, value, expected in cases:
            with self.subTest(name):
                self.library.write_text(text, encoding="utf-8")
                self.ok(self.catalog("set-pref", "--library", self.library, "debug_info", "on"))
                self.assertEqual((value(self.doc()), self.doc()["prefs"]["debug_info"]), (expected, "on"))
                self.assertEqual(self.library.read_text(encoding="utf-8").count('"prefs"'), 1)


class HandEditedRecordTest(EngineCase):
    def test_values_of_another_kind_count_as_missing(self):
        self.built_ember()
        folder = self.tmp / "Saves"
        folder.mkdir()
        good = self.doc()
        # name, key, value, whether a build still finds its files in the record
        spoils = [("found as text", "found", "x", True), ("a found slot as text", "found", {"disc": "x", "update": 3}, True),
                  ("files as text", "files", "x", False), ("a file as a number", "files", {"disc": 1, "eboot": []}, False),
                  ("overrides as a list", "overrides", ["disc"], True), ("play as text", "play", "x", True)]
        commands = [("set-pref", "--library", self.library, "theme", "dark"),
                    ("override", "--library", self.library, "--game", "ember", "--slot", "saves", folder),
                    ("build", "--library", self.library, "--game", "ember")]
        for name, key, value, builds in spoils:
            for command in commands:
                with self.subTest(name, command=command[0]):
                    doc = json.loads(json.dumps(good))
                    next(g for g in doc["games"] if g["id"] == "ember")[key] = value
                    self.library.write_text(json.dumps(doc), encoding="utf-8")
                    done = self.catalog(*command)
                    self.assertNotIn("unexpectedly", done.stdout + done.stderr)
                    if command[0] == "build" and builds:
                        self.assertEqual(done.stdout.splitlines()[-1].split()[:2], ["RESULT", "ok=1"], done.stdout)
                    elif command[0] == "build":
                        self.assertEqual(done.stdout.splitlines()[-1].split()[:3], ["RESULT", "ok=0", "step=check"])
                        self.assertIn("none recorded", done.stdout)
                    else:
                        self.ok(done)
                        self.assertEqual(self.game("ember")["state"], "built")


if __name__ == "__main__":
    unittest.main()
