import unittest

from tests.release.support import EngineCase, world


class PrefsTest(EngineCase):
    def test_every_value_is_stored(self):
        values = {"theme": "light", "interface_size": "small", "debug_info": "on", "update_check": "on",
                  "unofficial": "on", "library_sort": "title", "language": "pt_BR"}
        for name, value in values.items():
            with self.subTest(name=name):
                self.ok(self.catalog("set-pref", "--library", self.library, name, value))
        self.assertEqual({k: self.doc()["prefs"][k] for k in values}, values)

    def test_refusals_leave_the_file_as_it_was(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        before = self.library.read_bytes()
        cases = [("capital letter", "theme", "Dark", "system, light or dark"),
                 ("unknown size", "interface_size", "huge", "small, normal or large"),
                 ("switch word", "unofficial", "true", "on or off"),
                 ("sort shown, not stored", "library_sort", "Title", "series, recent, title or year"),
                 ("unknown preference", "colour", "red", "colour"),
                 ("a language's own name", "language", "Deutsch", "system or a language code"),
                 ("a locale with its encoding", "language", "de_DE.UTF-8", "de_DE.UTF-8"),
                 ("no language", "language", "", "not empty")]
        for name, pref, value, words in cases:
            with self.subTest(name):
                self.refused(self.catalog("set-pref", "--library", self.library, pref, value), words)
                self.assertEqual(self.library.read_bytes(), before)

    def test_the_language_follows_the_system_until_one_is_chosen(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        self.assertEqual(self.doc()["prefs"]["language"], "system")
        for value in ("ko", "zh_CN", "system"):
            with self.subTest(value):
                self.ok(self.catalog("set-pref", "--library", self.library, "language", value))
                self.assertEqual(self.doc()["prefs"]["language"], value)

    def test_a_preference_before_any_scan_makes_a_whole_library(self):
        self.ok(self.catalog("set-pref", "--library", self.library, "update_check", "on"))
        doc = self.doc()
        self.assertEqual(len(doc["games"]), 7)
        self.assertEqual(doc["locations"]["rpcs3_auto"], True)
        self.assertEqual([u["id"] for u in doc["unofficial"]], ["emberfall", "opalrift"])


class LocationsTest(EngineCase):
    def loc(self):
        return self.doc()["locations"]

    def set_location(self, *args):
        return self.catalog("set-location", "--library", self.library, *args)

    def test_folder_lists_add_remove_and_reset(self):
        games = self.tmp / "Games"
        world.write_disc_folder(games / "Ember", "KVUS30101", "BRAKKUS", "01.02", {"EBOOT.elf": world.elf("e")})
        self.ok(self.set_location("library_folders", games, "--add"))
        self.assertEqual(self.loc()["library_folders"], [str(games)])
        self.assertEqual(self.game("ember")["state"], "ready_to_build", "adding a folder scans it")
        self.ok(self.set_location("library_folders", games, "--add"))
        self.assertEqual(self.loc()["library_folders"], [str(games)])
        self.ok(self.set_location("excluded", games / "Ember", "--add"))
        self.assertEqual(self.game("ember")["state"], "other", "an excluded folder is skipped")
        self.ok(self.set_location("excluded", games / "Ember", "--remove"))
        self.ok(self.set_location("library_folders", str(games) + "/", "--add"))
        self.ok(self.set_location("library_folders", str(games), "--remove"))
        self.assertEqual(self.loc()["library_folders"], [])
        self.ok(self.set_location("rpcs3_folders", games, "--add"))
        self.ok(self.set_location("rpcs3_folders", "--reset"))
        self.assertEqual(self.loc()["rpcs3_folders"], [])

    def test_switch_and_output_folders(self):
        logs = self.tmp / "my logs"
        self.ok(self.set_location("rpcs3_auto", "false"))
        self.assertIs(self.loc()["rpcs3_auto"], False)
        self.ok(self.set_location("rpcs3_auto", "true"))
        self.assertIs(self.loc()["rpcs3_auto"], True)
        for name in ("build", "saves", "logs", "art_cache"):
            with self.subTest(name):
                self.ok(self.set_location(name, logs))
                self.assertEqual(self.loc()[name], str(logs))
                self.ok(self.set_location(name, "--reset"))
                self.assertEqual(self.loc()[name], "")

    def test_built_games_and_logs_go_to_the_chosen_folders(self):
        self.ember_world()
        self.ok(self.set_location("build", self.tmp / "out"))
        self.ok(self.set_location("logs", self.tmp / "journal"))
        self.ok(self.catalog("build", "--library", self.library, "--game", "ember"))
        self.assertTrue(self.game("ember")["build"]["exe"].startswith(str(self.tmp / "out")))
        self.assertTrue((self.tmp / "journal" / "ember-build.log").is_file())

    def test_refusals_leave_the_file_as_it_was(self):
        a_file = self.tmp / "notes.txt"
        a_file.write_text("x")
        pasted = self.tmp / "Games\n"
        pasted.mkdir()
        self.ok(self.set_location("rpcs3_auto", "false"))
        before = self.library.read_bytes()
        deep = self.tmp.joinpath(*["a folder with a long name"] * 8, "Games")
        cases = [("missing folder", ["library_folders", self.tmp / "nowhere", "--add"], "does not exist"),
                 ("missing folder named by a long path", ["library_folders", deep, "--add"],
                  "does not exist on this PC: .../a folder with a long name/Games."),
                 ("relative folder", ["library_folders", "Games", "--add"], "full path"),
                 ("list without a flag", ["excluded", self.tmp], "--add, --remove or --reset"),
                 ("switch word", ["rpcs3_auto", "no"], "true or false"),
                 ("file as output folder", ["logs", a_file], "file, not a folder"),
                 ("relative output folder", ["build", "games"], "full path"),
                 ("unknown location", ["downloads", self.tmp], "no location"),
                 ("output folder ending in a line feed", ["build", str(self.tmp / "Built") + "\n"], "Built\\n"),
                 ("output folder holding a tab", ["saves", str(self.tmp) + "/a\tb"], "control characters"),
                 ("list folder ending in a line feed", ["library_folders", pasted, "--add"], "line breaks")]
        for name, args, words in cases:
            with self.subTest(name):
                self.refused(self.set_location(*args), words)
                self.assertEqual(self.library.read_bytes(), before)


if __name__ == "__main__":
    unittest.main()
