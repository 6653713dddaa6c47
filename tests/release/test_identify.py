import json
import os
import unittest

from tests.release.support import EngineCase, world
from korvane_engine import iso9660, sfo


class IdentifyTest(EngineCase):
    def identify(self, path, env=None):
        done = self.ok(self.catalog("identify", "--path", path, env=env))
        return json.loads(done.stdout[done.stdout.index("{"):])

    def test_what_the_demo_world_holds(self):
        folders = world.make_world(self.tmp / "world")
        games = self.tmp / "world" / "Games"
        rpcs3 = self.tmp / "world" / "RPCS3" / "dev_hdd0" / "game"
        empty = self.tmp / "Empty"
        empty.mkdir()
        self.assertTrue(folders["library_folders"])
        ember = games / "Brakkus Ember Tide [KVUS30101]"
        cases = [
            ("disc folder", ember, "disc_folder", "KVUS30101", "01.00", "ember", ""),
            ("its PS3_GAME", ember / "PS3_GAME", "disc_folder", "KVUS30101", "01.00", "ember", ""),
            ("its PARAM.SFO", ember / "PS3_GAME" / "PARAM.SFO", "disc_folder", "KVUS30101", "01.00", "ember", ""),
            ("ISO", games / "Garnet" / "Brakkus Garnet Crown.iso", "iso", "KVES00303", "01.00", "garnet", ""),
            ("update", rpcs3 / "KVUS30101", "update", "KVUS30101", "01.02", "ember", ""),
            ("another game's disc", games / "Jade Verge", "disc_folder", "KVUS30404", "01.01", "jade", ""),
            ("digital copy", rpcs3 / "KVNP30505", "unknown", "KVNP30505", "01.04", "onyx", "digital copy"),
            ("empty folder", empty, "unknown", "", "", None, "This folder holds no game disc."),
            ("program", games / "Garnet" / "EBOOT.elf", "program", "", "", None, ""),
            ("encrypted program", ember / "PS3_GAME" / "USRDIR" / "EBOOT.BIN", "program", "KVUS30101", "01.00",
             "ember", "still encrypted"),
            ("nothing there", self.tmp / "gone", "unknown", "", "", None, "Nothing at that path."),
        ]
        for name, path, kind, title_id, version, game, problem in cases:
            with self.subTest(name):
                doc = self.identify(path)
                self.assertEqual((doc["kind"], doc["title_id"], doc["version"], doc["game"]),
                                 (kind, title_id, version, game))
                if problem:
                    self.assertIn(problem, doc["problem"])
                else:
                    self.assertEqual(doc["problem"], "")
                if game:
                    self.assertTrue(doc["game_title"].startswith("Brakkus"))
        iso = self.identify(games / "Garnet" / "Brakkus Garnet Crown.iso")
        self.assertEqual((iso["title"], iso["volume"]), ("BRAKKUS GARNET CROWN", "KVES00303"))

    def test_an_unknown_title_matches_no_game(self):
        disc = world.write_disc_folder(self.tmp / "Other", "XXXX99999", "ANOTHER GAME", "01.00")
        doc = self.identify(disc)
        self.assertEqual((doc["kind"], doc["title_id"], doc["title"], doc["game"]),
                         ("disc_folder", "XXXX99999", "ANOTHER GAME", None))

    def test_damaged_and_huge_files_answer_with_a_problem(self):
        huge_iso, huge_file = self.tmp / "huge.iso", self.tmp / "huge.bin"
        for path in (huge_iso, huge_file):
            with open(path, "wb") as f:
                f.truncate(64 << 30)  # sparse: nothing is written, and identify must not read it all
        cut = self.tmp / "cut.iso"
        image = world.write_disc_image(self.tmp / "image.iso", "KVUS30101", "BRAKKUS", "01.00")
        cut.write_bytes(image.read_bytes()[:40000])  # the volume descriptor, but not its folders
        no_disc = self.tmp / "nodisc.iso"
        iso9660.write_image(str(no_disc), {"README.TXT": b"hello"}, volume="DATA")
        bad_sfo = self.tmp / "Bad"
        (bad_sfo / "PS3_GAME").mkdir(parents=True)
        (bad_sfo / "PS3_GAME" / "PARAM.SFO").write_bytes(b"\x00PSF garbage")
        cases = [("huge sparse image", huge_iso, "iso", "could not be read"),
                 ("huge sparse file", huge_file, "unknown", "not a game disc"),
                 ("image cut short", cut, "iso", "could not be read"),
                 ("image without a disc", no_disc, "iso", "holds no game disc"),
                 ("unreadable PARAM.SFO", bad_sfo, "unknown", "looks like a game disc")]
        for name, path, kind, words in cases:
            with self.subTest(name):
                doc = self.identify(path)
                self.assertEqual(doc["kind"], kind)
                self.assertIn(words, doc["problem"])
                self.assertEqual(doc["game"], None)
        os.unlink(huge_iso)
        os.unlink(huge_file)

    @unittest.skipUnless(hasattr(os, "mkfifo"), "needs FIFOs")
    def test_a_fifo_answers_at_once_whatever_its_name(self):
        folder = self.tmp / "Fifos"
        folder.mkdir()
        cases = [("plain", "pipe", "unknown", "not a game disc"),
                 ("named like an image", "disc.iso", "iso", "not a regular file"),
                 ("named like a program", "EBOOT.BIN", "unknown", "not a game disc"),
                 ("named like a PARAM.SFO", "PARAM.SFO", "unknown", "holds no game disc")]
        for name, file_name, kind, words in cases:
            with self.subTest(name):
                os.mkfifo(folder / file_name)
                doc = self.identify(folder / file_name)
                self.assertEqual(doc["kind"], kind)
                self.assertIn(words, doc["problem"])

    def test_a_param_sfo_larger_than_1_mb_is_refused_in_an_image_as_in_a_folder(self):
        big = sfo.build({"TITLE_ID": "KVUS30101", "TITLE": "BRAKKUS EMBER TIDE", "APP_VER": "01.00",
                               "CATEGORY": "DG", "PADDING": "p" * (1100 * 1024)})
        image = self.tmp / "big.iso"
        iso9660.write_image(str(image), {"PS3_GAME/PARAM.SFO": big}, volume="KVUS30101")
        folder = world.write_disc_folder(self.tmp / "Big", "KVUS30101", "BRAKKUS EMBER TIDE", "01.00")
        (folder / "PS3_GAME" / "PARAM.SFO").write_bytes(big)
        for name, path, kind in (("image", image, "iso"), ("folder", folder, "unknown")):
            with self.subTest(name):
                doc = self.identify(path)
                self.assertEqual((doc["kind"], doc["title_id"], doc["game"]), (kind, "", None))
                self.assertIn("larger than 1024 KB", doc["problem"])
        self.add_location("library_folders", self.tmp)
        self.assertNotIn("disc", self.game("ember")["files"])
        self.assertTrue(any("big.iso" in p and "larger than 1024 KB" in p for p in self.doc()["scan_problems"]),
                        self.doc()["scan_problems"])


if __name__ == "__main__":
    unittest.main()
