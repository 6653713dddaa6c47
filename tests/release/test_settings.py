import json
import subprocess
import unittest

from tests.release.support import CATALOG, PYTHON, TIMEOUT, EngineCase

# The keys every built game reads, as the launcher's settings view lists them.
LAUNCHER_KEYS = [
    "display.mode", "display.size", "display.scaling", "display.filter", "display.vsync", "display.upscale",
    "display.upscale_sharpness", "mouse.look", "mouse.sensitivity", "mouse.zoom_sensitivity", "mouse.invert_y",
    "keyboard.ls_up", "keyboard.ls_down", "keyboard.ls_left", "keyboard.ls_right", "keyboard.rs_up",
    "keyboard.rs_down", "keyboard.rs_left", "keyboard.rs_right", "keyboard.cross", "keyboard.start",
]


def document(done):
    return json.loads(done.stdout[done.stdout.index("{"):])


class SettingsTest(EngineCase):
    def get(self):
        return document(self.ok(self.catalog("get-settings", "--data", self.tmp / "data")))

    def set(self, *args):
        return self.catalog("set-setting", "--data", self.tmp / "data", *args)

    def test_defaults_cover_every_key_and_nothing_is_set(self):
        doc = self.get()
        self.assertEqual(sorted(doc["defaults"]), sorted(LAUNCHER_KEYS))
        self.assertTrue(all(isinstance(v, str) and v for v in doc["defaults"].values()))
        self.assertEqual((doc["shared"], doc["games"], doc["shared_folder"]), ({}, {}, str(self.tmp / "data")))

    def test_values_are_checked_stored_and_answered(self):
        cases = [("--shared", "display.mode", "Borderless", "borderless"),
                 ("--shared", "display.size", "2160p", "2160p"),
                 ("--shared", "display.vsync", "OFF", "off"),
                 ("--shared", "mouse.sensitivity", "19.75", "19.75"),
                 ("--shared", "display.upscale_sharpness", "0.1", "0.1"),
                 ("--shared", "mouse.zoom_sensitivity", "5", "5"),
                 ("--shared", "keyboard.cross", "Left Shift", "Left Shift")]
        for scope, key, value, stored in cases:
            with self.subTest(key=key):
                answer = document(self.ok(self.set(scope, key, value)))
                self.assertEqual(answer["shared"][key], stored)
                self.assertEqual(self.get()["shared"][key], stored)

    def test_game_values_and_unset(self):
        self.ok(self.set("--shared", "mouse.sensitivity", "2.5"))
        answer = document(self.ok(self.set("--game", "ember", "mouse.sensitivity", "3")))
        self.assertEqual(answer["games"], {"ember": {"mouse.sensitivity": "3"}})
        self.assertEqual(answer["shared"]["mouse.sensitivity"], "2.5")
        answer = document(self.ok(self.set("--game", "ember", "mouse.sensitivity", "--unset")))
        self.assertEqual(answer["games"], {})
        answer = document(self.ok(self.set("--shared", "mouse.sensitivity", "--unset")))
        self.assertEqual(answer["shared"], {})
        self.ok(self.set("--game", "slate", "display.mode", "fullscreen"))
        self.assertEqual(self.get()["games"], {"slate": {"display.mode": "fullscreen"}})

    def test_refusals_change_nothing(self):
        self.ok(self.set("--shared", "display.mode", "windowed"))
        files = lambda: {p.name: p.read_bytes() for p in (self.tmp / "data").rglob("*.ini")}
        before = files()
        cases = [("unknown key", ["--shared", "display.colour", "red"], "display.colour"),
                 ("choice outside the list", ["--shared", "display.mode", "maximised"], "Window mode"),
                 ("switch that is not on or off", ["--shared", "display.vsync", "true"], "on or off"),
                 ("number above the range", ["--shared", "mouse.sensitivity", "20.5"], "0.25 to 20"),
                 ("number below the range", ["--shared", "mouse.zoom_sensitivity", "0.2"], "0.25 to 5"),
                 ("text for a number", ["--shared", "display.upscale_sharpness", "sharp"], "0 to 2"),
                 ("not a number at all", ["--shared", "mouse.sensitivity", "nan"], "0.25 to 20"),
                 ("digit of another script", ["--shared", "mouse.sensitivity", "\u0663"], "0.25 to 20"),
                 ("digits with an underscore", ["--shared", "mouse.sensitivity", "2_0"], "0.25 to 20"),
                 ("key name with punctuation", ["--shared", "keyboard.start", "Esc;rm"], "key name"),
                 ("key name ending in a line feed", ["--shared", "keyboard.start", "Escape\n"], "key name"),
                 ("unknown game", ["--game", "../../etc", "display.mode", "windowed"], "There is no game"),
                 ("unset of an unknown key", ["--shared", "display.colour", "--unset"], "display.colour")]
        for name, args, words in cases:
            with self.subTest(name):
                self.refused(self.set(*args), words)
                self.assertEqual(files(), before)

    def test_other_lines_of_the_files_stay_byte_for_byte(self):
        data = self.tmp / "data"
        (data / "games").mkdir(parents=True)
        shared = data / "shared.ini"
        shared.write_bytes(b"# written by hand\n[display]\nmode=windowed\nhdr = on\n\n[audio]\nvolume = 80\n")
        cases = [("changed value", ["--shared", "display.mode", "fullscreen"],
                  b"# written by hand\n[display]\nmode=fullscreen\nhdr = on\n\n[audio]\nvolume = 80\n"),
                 ("new key in a section", ["--shared", "display.vsync", "off"],
                  b"# written by hand\n[display]\nmode=fullscreen\nhdr = on\nvsync = off\n\n[audio]\nvolume = 80\n"),
                 ("new section", ["--shared", "mouse.look", "off"],
                  b"# written by hand\n[display]\nmode=fullscreen\nhdr = on\nvsync = off\n\n[audio]\nvolume = 80\n"
                  b"\n[mouse]\nlook = off\n"),
                 ("unset", ["--shared", "display.mode", "--unset"],
                  b"# written by hand\n[display]\nhdr = on\nvsync = off\n\n[audio]\nvolume = 80\n"
                  b"\n[mouse]\nlook = off\n")]
        for name, args, expected in cases:
            with self.subTest(name):
                self.ok(self.set(*args))
                self.assertEqual(shared.read_bytes(), expected)

    def test_indented_and_differently_cased_lines_are_edited_where_they_are(self):
        shared = self.tmp / "data" / "shared.ini"
        shared.parent.mkdir(parents=True)
        cases = [("indented keys, first changed", b"[display]\n  mode = windowed\n  filter = nearest\n",
                  ["--shared", "display.mode", "fullscreen"], b"[display]\n  mode = fullscreen\n  filter = nearest\n"),
                 ("indented keys, second changed", b"[display]\n  mode = windowed\n  filter = nearest\n",
                  ["--shared", "display.filter", "bilinear"], b"[display]\n  mode = windowed\n  filter = bilinear\n"),
                 ("tab-indented keys", b"[display]\n\tmode = windowed\n\tfilter = nearest\n",
                  ["--shared", "display.filter", "--unset"], b"[display]\n\tmode = windowed\n"),
                 ("a deeper line continues its key", b"[display]\nnote = two\n   lines\nmode = windowed\n",
                  ["--shared", "display.mode", "borderless"], b"[display]\nnote = two\n   lines\nmode = borderless\n"),
                 ("section in capitals", b"[Display]\nmode = windowed\n",
                  ["--shared", "display.mode", "fullscreen"], b"[Display]\nmode = fullscreen\n"),
                 ("key in capitals", b"[display]\nMode = windowed\n",
                  ["--shared", "display.mode", "fullscreen"], b"[display]\nMode = fullscreen\n"),
                 ("new key in a section in capitals", b"[MOUSE]\nlook = on\n",
                  ["--shared", "mouse.invert_y", "on"], b"[MOUSE]\nlook = on\ninvert_y = on\n")]
        for name, text, args, expected in cases:
            with self.subTest(name):
                shared.write_bytes(text)
                self.ok(self.set(*args))
                self.assertEqual(shared.read_bytes(), expected)
        shared.write_bytes(b"[Display]\nmode = windowed\n  filter = nearest\n[display]\nvsync = off\n")
        self.refused(self.set("--shared", "display.mode", "fullscreen"), "shared.ini", "line 4", "repeats")

    def test_only_line_feeds_and_carriage_returns_end_a_line(self):
        shared = self.tmp / "data" / "shared.ini"
        shared.parent.mkdir(parents=True)
        others = {"form feed": "\x0c", "vertical tab": "\x0b", "file separator": "\x1c", "group separator": "\x1d",
                  "record separator": "\x1e", "next line": "\x85", "line separator": "\u2028",
                  "paragraph separator": "\u2029"}
        for name, char in others.items():
            with self.subTest(name):
                text = "; old%smode = fullscreen\n[display]\nsize = 1080p # big%sscreen\n[mouse]\nlook = off\n" % (char, char)
                shared.write_bytes(text.encode("utf-8"))
                values = self.get()["shared"]
                self.assertEqual(values["display.size"], "1080p # big%sscreen" % char)
                self.assertNotIn("display.mode", values)
                self.ok(self.set("--shared", "mouse.look", "on"))
                self.assertEqual(shared.read_bytes(), text.replace("look = off", "look = on").encode("utf-8"))
        shared.write_bytes(b"[display]\rmode = borderless\r[mouse]\rlook = off\r")
        self.assertEqual(self.get()["shared"], {"display.mode": "borderless", "mouse.look": "off"})
        self.ok(self.set("--shared", "display.vsync", "off"))
        self.assertEqual(shared.read_bytes(), b"[display]\rmode = borderless\rvsync = off\r[mouse]\rlook = off\r")

    def test_files_saved_by_windows_editors_are_read_and_kept_so(self):
        data = self.tmp / "data"
        (data / "games").mkdir(parents=True)
        cases = [("shared", data / "shared.ini", ["--shared"]), ("one game", data / "games" / "ember.ini", ["--game", "ember"])]
        for name, path, scope in cases:
            with self.subTest(name):
                path.write_bytes(b"\xef\xbb\xbf[mouse]\r\nsensitivity = 3\r\n")
                answer = document(self.ok(self.set(*scope, "mouse.look", "off")))
                values = answer["shared"] if scope == ["--shared"] else answer["games"]["ember"]
                self.assertEqual(values, {"mouse.sensitivity": "3", "mouse.look": "off"})
                self.assertEqual(path.read_bytes(), b"\xef\xbb\xbf[mouse]\r\nsensitivity = 3\r\nlook = off\r\n")

    def test_one_unreadable_game_file_hides_only_that_game(self):
        data = self.tmp / "data"
        (data / "games").mkdir(parents=True)
        broken = data / "games" / "slate.ini"
        broken.write_bytes(b"sensitivity without a section\n")
        self.ok(self.set("--game", "ember", "mouse.sensitivity", "3"))
        answers = [("get-settings", self.catalog("get-settings", "--data", data)),
                   ("write of the shared scope", self.set("--shared", "display.mode", "borderless")),
                   ("write of another game", self.set("--game", "ember", "display.mode", "fullscreen"))]
        for name, done in answers:
            with self.subTest(name):
                doc = document(self.ok(done))
                self.assertEqual(doc["games"]["ember"]["mouse.sensitivity"], "3")
                self.assertNotIn("slate", doc["games"])
                self.assertEqual(len(doc["problems"]), 1)
                self.assertIn("slate", doc["problems"][0])
        doc = self.get()
        self.assertEqual((doc["shared"]["display.mode"], doc["games"]["ember"]["display.mode"]), ("borderless", "fullscreen"))
        self.refused(self.set("--game", "slate", "display.mode", "fullscreen"), "slate.ini")
        self.assertEqual(broken.read_bytes(), b"sensitivity without a section\n")

    def test_writers_through_links_from_two_data_folders_lose_nothing(self):
        real = self.tmp / "synced" / "shared.ini"
        real.parent.mkdir()
        real.write_bytes(b"; shared by hand\n" + b"; padding\n" * 20000)
        folders = [self.tmp / "data-a", self.tmp / "data-b"]
        for folder in folders:
            folder.mkdir()
            (folder / "shared.ini").symlink_to(real)
        values = {"display.mode": "fullscreen", "display.size": "1080p", "display.scaling": "stretch",
                  "display.filter": "nearest", "display.vsync": "off", "display.upscale": "fsr1",
                  "display.upscale_sharpness": "0.5", "mouse.look": "off", "mouse.sensitivity": "3",
                  "mouse.zoom_sensitivity": "2", "mouse.invert_y": "on", "keyboard.ls_up": "Z",
                  "keyboard.ls_down": "H", "keyboard.ls_left": "Q", "keyboard.ls_right": "E", "keyboard.cross": "F"}
        procs = [subprocess.Popen(PYTHON + [str(CATALOG), "set-setting", "--data", str(folders[i % 2]), "--shared", key,
                                            value], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True)
                 for i, (key, value) in enumerate(values.items())]
        for proc in procs:
            output, _ = proc.communicate(timeout=TIMEOUT)
            self.assertEqual(proc.returncode, 0, output[-500:])
        for folder in folders:
            self.assertTrue((folder / "shared.ini").is_symlink())
            answer = document(self.ok(self.catalog("get-settings", "--data", folder)))
            self.assertEqual(answer["shared"], values)
        self.assertTrue(real.read_bytes().startswith(b"; shared by hand\n; padding\n"))
        self.assertEqual([p.name for p in real.parent.iterdir() if p.name.endswith(".tmp")], [])

    def test_usage_errors(self):
        cases = [("value and --unset", ["--shared", "display.mode", "windowed", "--unset"]),
                 ("neither value nor --unset", ["--shared", "display.mode"]),
                 ("no scope", ["display.mode", "windowed"]),
                 ("both scopes", ["--shared", "--game", "ember", "display.mode", "windowed"])]
        for name, args in cases:
            with self.subTest(name):
                self.assertEqual(self.set(*args).returncode, 2)


if __name__ == "__main__":
    unittest.main()
