import json
import os
import subprocess
import unittest
from pathlib import Path
from unittest import mock

from tests.release.support import CATALOG, PYTHON, EngineCase, world
from korvane_engine import library_file, scan as scan_module


class DemoWorldScanTest(EngineCase):
    def setUp(self):
        super().setUp()
        folders = world.make_world(self.tmp / "world")
        self.ok(self.catalog("set-location", "--library", self.library, "rpcs3_auto", "false"))
        for name, items in folders.items():
            for folder in items:
                self.add_location(name, folder)
        self.ok(self.catalog("scan", "--library", self.library, "--find-rpcs3"))

    def test_each_game_gets_its_state_and_reason(self):
        expected = {
            "ember": ("ready_to_build", ""), "flint": ("wrong_version", "01.03"), "garnet": ("ready_to_build", ""),
            "jade": ("needs_attention", "encrypted"), "onyx": ("not_ported", "digital"),
            "opal": ("not_ported", "not part of the port"), "collection": ("ready_to_build", "Cobalt Reach"),
            "slate": ("ready_to_build", ""), "cobalt": ("needs_attention", "COBALT.elf"),
            "amber": ("ready_to_build", ""), "coral": ("not_ported", "not part of the port"),
        }
        for game_id, (state, word) in expected.items():
            with self.subTest(game_id):
                rec = self.game(game_id)
                self.assertEqual(rec["state"], state, rec["reason"])
                self.assertIn(word, rec["reason"])

    def test_files_sources_and_checks(self):
        ember = self.game("ember")
        self.assertEqual(ember["sources"], {"disc": "library", "update": "rpcs3", "eboot": "library", "saves": "rpcs3"})
        self.assertTrue(ember["files"]["eboot"].endswith("EBOOT.elf"))
        self.assertEqual((ember["version"], ember["needs_update"], ember["title_id"]), ("01.02", "01.02", "KVUS30101"))
        self.assertEqual(ember["eboot_check"]["level"], "ok")
        self.assertIn("Old copies", json.dumps(self.doc()["locations"]["excluded"]))
        self.assertNotIn("Old copies", json.dumps(ember["files"]))
        self.assertEqual(self.doc()["scan_problems"], [])
        jade = self.game("jade")
        self.assertEqual((jade["eboot_check"]["level"], jade["eboot_check"]["tag"]), ("error", "Encrypted"))
        onyx = self.game("onyx")
        self.assertTrue(onyx["digital"])
        self.assertEqual(onyx["title_id"], "KVNP30505")

    def test_disc_images_and_collections(self):
        garnet = self.game("garnet")
        self.assertTrue(garnet["files"]["disc"].endswith(".iso"))
        icon = garnet["art"]["icon"]
        with open(icon, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        collection = self.game("collection")
        self.assertEqual([c["id"] for c in collection["children"]], ["slate", "cobalt", "amber", "coral"])
        for child in collection["children"]:
            with self.subTest(child["id"]):
                self.assertEqual(child["files"]["disc"], collection["files"]["disc"])
                self.assertEqual(child["version"], "01.01")
        self.assertTrue(self.game("slate")["files"]["saves"].endswith("KVUS30707-SLATE01"))
        self.assertNotIn("saves", self.game("amber")["files"])

    def test_rescan_keeps_preferences_locations_and_choices(self):
        saves = self.tmp / "my saves"
        saves.mkdir()
        self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
        self.ok(self.catalog("override", "--library", self.library, "--game", "ember", "--slot", "saves", saves))
        before = self.doc()["locations"]
        self.ok(self.catalog("scan", "--library", self.library))
        doc = self.doc()
        self.assertEqual(doc["prefs"]["theme"], "dark")
        self.assertEqual(doc["locations"], before)
        self.assertEqual(self.game("ember")["overrides"], {"saves": str(saves)})


class ScanEdgeTest(EngineCase):
    def test_first_scan_lists_every_game_of_the_series(self):
        self.ok(self.catalog("scan", "--library", self.library, "--find-rpcs3"))
        doc = self.doc()
        self.assertEqual([g["id"] for g in doc["games"]],
                         ["ember", "flint", "garnet", "jade", "onyx", "opal", "collection"])
        self.assertEqual(self.game("ember")["state"], "other")
        self.assertEqual(doc["locations"]["rpcs3_auto"], True)
        self.assertEqual([g["order"] for g in doc["games"]], sorted(g["order"] for g in doc["games"]))

    def test_untested_disc_is_recognised_but_not_ported(self):
        games = self.tmp / "Games"
        world.write_disc_folder(games / "Ember JP", "KVJM60101", "BRAKKUS", "01.02", {"EBOOT.elf": world.elf("jp")})
        self.add_location("library_folders", games)
        ember = self.game("ember")
        self.assertEqual((ember["state"], ember["untested"]), ("not_ported", True))

    def test_problems_are_reported_as_sentences(self):
        games = self.tmp / "Games"
        games.mkdir()
        (games / "broken.iso").write_bytes(b"not an image" * 300)
        self.add_location("library_folders", games)
        gone = self.tmp / "gone"
        gone.mkdir()
        self.add_location("library_folders", gone)
        gone.rmdir()
        self.ok(self.catalog("scan", "--library", self.library))
        problems = self.doc()["scan_problems"]
        self.assertEqual(len(problems), 2, problems)
        self.assertIn("broken.iso", problems[0])
        self.assertIn(str(gone), problems[1])

    def test_usual_places_follow_the_switch_and_the_option(self):
        place = self.tmp / "Downloads"
        world.write_installed(place / "rpcs3-portable", "KVUS30101", "BRAKKUS", "01.02")
        env = dict(self.env, KV_ENGINE_USUAL_PLACES=str(place))
        cases = [("with --find-rpcs3", ["--find-rpcs3"], "true", True),
                 ("without --find-rpcs3", [], "true", False),
                 ("usual places switched off", ["--find-rpcs3"], "false", False)]
        for name, option, auto, found in cases:
            with self.subTest(name):
                self.ok(self.catalog("set-location", "--library", self.library, "rpcs3_auto", auto, env=env))
                self.ok(self.catalog("scan", "--library", self.library, *option, env=env))
                self.assertEqual("update" in self.game("ember")["files"], found)


class ScanRaceTest(EngineCase):
    def test_a_scan_overtaken_by_folder_changes_writes_what_the_current_folders_hold(self):
        old, new = self.tmp / "Old", self.tmp / "New"
        # The old copy has the higher version, so it would win wherever it is still seen.
        world.write_disc_folder(old / "Ember", "KVUS30101", "BRAKKUS EMBER TIDE", "01.05", {"EBOOT.elf": world.elf("old")})
        world.write_disc_folder(new / "Ember", "KVUS30101", "BRAKKUS EMBER TIDE", "01.02", {"EBOOT.elf": world.elf("new")})
        self.ok(self.catalog("set-location", "--library", self.library, "rpcs3_auto", "false"))
        self.add_location("library_folders", old)
        real_find = scan_module.find
        changes = [["library_folders", str(new)], ["library_folders", str(old), str(new)]]

        def find_while_folders_change(locations, usual):
            found = real_find(locations, usual)
            if changes:  # two changes land while this walk runs, as a slow walk of a large folder sees them
                edit = changes.pop(0)
                library_file.update(self.library, lambda d: d["locations"].__setitem__(edit[0], edit[1:]))
            return found

        with mock.patch.object(scan_module, "find", find_while_folders_change), \
                mock.patch.dict(os.environ, self.env):
            scan_module.scan(self.library)
        self.assertEqual(self.doc()["locations"]["library_folders"], [str(old), str(new)])
        with mock.patch.object(scan_module, "find", find_while_folders_change), \
                mock.patch.dict(os.environ, self.env):
            changes.append(["library_folders", str(new)])
            scan_module.scan(self.library)
        self.assertEqual(self.doc()["locations"]["library_folders"], [str(new)])
        self.assertEqual(self.game("ember")["files"]["disc"], str(new / "Ember"))
        self.assertNotIn(str(old), json.dumps(self.doc()["games"]))


@unittest.skipUnless(hasattr(os, "mkfifo"), "needs FIFOs")
class SpecialFilesTest(EngineCase):
    def test_fifos_and_huge_files_where_a_param_sfo_belongs_do_not_hold_up_the_scan(self):
        games, rpcs3 = self.tmp / "Games", self.tmp / "RPCS3"
        fifo_disc = world.write_disc_folder(games / "Fifo", "KVUS30101", "BRAKKUS EMBER TIDE", "01.02")
        huge_disc = world.write_disc_folder(games / "Huge", "KVUS30202", "BRAKKUS FLINT LEDGER", "01.03")
        update = world.write_installed(rpcs3, "KVUS30101", "BRAKKUS EMBER TIDE", "01.02")
        for param in (fifo_disc / "PS3_GAME" / "PARAM.SFO", Path(update) / "PARAM.SFO"):
            param.unlink()
            os.mkfifo(param)
        with open(huge_disc / "PS3_GAME" / "PARAM.SFO", "r+b") as f:
            f.truncate(64 * 1024 * 1024)
        for name, folder in (("library_folders", games), ("rpcs3_folders", rpcs3)):
            with self.subTest(name):
                done = subprocess.run(PYTHON + [str(CATALOG), "set-location", "--library", str(self.library), name,
                                                str(folder), "--add"], env=self.env, capture_output=True, text=True,
                                      timeout=30, stdin=subprocess.DEVNULL)
                self.ok(done)
        self.ok(self.catalog("scan", "--library", self.library))
        self.assertNotIn("disc", self.game("ember")["files"])
        self.assertNotIn("disc", self.game("flint")["files"])


if __name__ == "__main__":
    unittest.main()
