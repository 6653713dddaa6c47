"""The window's language from the command line, the library and the system, and what the engine is told."""
import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import FakeEngine, as_launcher_sees_it, read_png, run_launcher


class Languages(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def library(self, prefs):
        path = os.path.join(self.folder, "library.json")
        with open(path, "w") as f:
            json.dump({"port_version": "0.4.3", "prefs": prefs, "games": []}, f)
        return as_launcher_sees_it(path)

    def capture(self, name, args, env=None):
        out = os.path.join(self.folder, name + ".png")
        code, _, stderr = run_launcher(["--screenshot", as_launcher_sees_it(out), "--size", "640x480"] + args, env=env)
        self.assertEqual(code, 0, stderr)
        return read_png(out)[2]

    def test_the_engine_hears_the_language_the_window_shows(self):
        cases = [
            ("the command line's", {}, ["--language", "pl"], {}, "pl"),
            ("the library's", {"language": "zh_CN"}, [], {}, "zh_CN"),
            ("the command line's over the library's", {"language": "ja"}, ["--language", "ko"], {}, "ko"),
            ("a capture follows no system", {}, [], {"LANGUAGE": "fr", "LANG": "fr_FR.UTF-8"}, "en"),
            ("a stored language it lacks", {"language": "xx"}, [], {"LANGUAGE": "de"}, "en"),
            ("the pseudo-language's engine", {}, ["--language", "pseudo"], {}, "en"),
        ]
        for what, prefs, args, env, told in cases:
            with self.subTest(what):
                engine = FakeEngine(self.folder)
                heard = os.path.join(self.folder, "language.txt")
                if os.path.exists(heard):
                    os.remove(heard)
                run_env = dict(engine.env, KV_FAKE_LANGUAGE_FILE=as_launcher_sees_it(heard), **env)
                self.capture("settings", ["--screen", "settings", "--library", self.library(prefs),
                                          "--engine", engine.command()] + args, env=run_env)
                self.assertIsNotNone(engine.received(), "the settings capture asks the engine")
                with open(heard, encoding="utf-8") as f:
                    self.assertEqual(f.read(), told)

    def test_each_language_draws_the_about_page_its_own_way(self):
        library = self.library({})
        english = self.capture("en", ["--screen", "about", "--library", library])
        self.assertEqual(self.capture("en-again", ["--screen", "about", "--library", library, "--language", "en"]),
                         english)
        seen = [english]
        for language in ("de", "ru", "ja", "pseudo"):
            with self.subTest(language):
                rows = self.capture(language, ["--screen", "about", "--library", library, "--language", language])
                self.assertNotIn(rows, seen)
                seen.append(rows)

    def test_a_language_without_its_catalogue_stops_a_capture(self):
        nowhere = as_launcher_sees_it(os.path.join(self.folder, "nowhere"))
        out = as_launcher_sees_it(os.path.join(self.folder, "x.png"))
        code, _, stderr = run_launcher(["--screenshot", out, "--languages", nowhere, "--language", "de",
                                        "--library", self.library({})])
        self.assertEqual(code, 90)
        self.assertIn("launcher: The catalogue %s" % nowhere, stderr)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "x.png")))
        # Shown in English instead when it was only stored.
        code, _, stderr = run_launcher(["--screenshot", out, "--languages", nowhere,
                                        "--library", self.library({"language": "de"})])
        self.assertEqual(code, 0, stderr)
        self.assertIn("launcher: The catalogue %s" % nowhere, stderr)


if __name__ == "__main__":
    unittest.main()
