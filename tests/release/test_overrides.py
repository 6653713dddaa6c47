import shutil
import unittest

from tests.release.support import EngineCase, world


class OverrideTest(EngineCase):
    def override(self, game, slot, path):
        return self.catalog("override", "--library", self.library, "--game", game, "--slot", slot, path)

    def clear(self, game, slot):
        return self.catalog("clear-override", "--library", self.library, "--game", game, "--slot", slot)

    def test_a_chosen_disc_wins_and_use_found_goes_back(self):
        found = self.ember_world()
        other = world.write_disc_folder(self.tmp / "Elsewhere" / "Ember EU", "KVES00101", "BRAKKUS", "01.00",
                                        {"EBOOT.elf": world.elf("eu")})
        self.ok(self.override("ember", "disc", other / "PS3_GAME"))
        rec = self.game("ember")
        self.assertEqual((rec["files"]["disc"], rec["sources"]["disc"]), (str(other), "override"))
        self.assertEqual(rec["suggested"], {"disc": str(found)})
        self.assertEqual(rec["title_id"], "KVES00101")
        self.assertTrue(rec["files"]["eboot"].startswith(str(other)), "the program is looked for in the chosen disc")
        self.ok(self.clear("ember", "disc"))
        rec = self.game("ember")
        self.assertEqual((rec["files"]["disc"], rec["sources"]["disc"], rec["overrides"], rec["suggested"]),
                         (str(found), "library", {}, {}))

    def test_an_update_chosen_by_hand_makes_the_game_ready(self):
        self.ember_world(update=None)
        self.assertEqual(self.game("ember")["state"], "wrong_version")
        update = world.write_installed(self.tmp / "Backup", "KVUS30101", "BRAKKUS", "01.02")
        self.ok(self.override("ember", "update", update))
        self.assertEqual((self.game("ember")["state"], self.game("ember")["version"]), ("ready_to_build", "01.02"))

    def test_a_chosen_path_that_goes_away_needs_attention(self):
        self.ember_world()
        world.write_save(self.tmp / "RPCS3", "KVUS30101-SAVE00", "Ember Tide")
        saves = self.tmp / "Saves"
        saves.mkdir()
        self.ok(self.override("ember", "saves", saves))
        self.assertEqual(self.game("ember")["state"], "ready_to_build")
        shutil.rmtree(saves)
        self.ok(self.catalog("scan", "--library", self.library))
        rec = self.game("ember")
        self.assertEqual(rec["state"], "needs_attention")
        self.assertIn(str(saves), rec["reason"])
        self.assertIn("saves", rec["suggested"])

    def test_paths_that_cannot_serve_are_refused(self):
        self.ember_world()
        flint = world.write_disc_folder(self.tmp / "Flint", "KVUS30202", "BRAKKUS FLINT", "01.00")
        empty = self.tmp / "Empty"
        empty.mkdir()
        sealed = self.tmp / "EBOOT.BIN"
        sealed.write_bytes(world.make_self())
        update_other = world.write_installed(self.tmp / "R", "KVUS30202", "BRAKKUS FLINT", "01.03")
        digital = world.write_installed(self.tmp / "R", "KVUS30101", "BRAKKUS", "01.02", category="HG")
        before = self.library.read_bytes()
        cases = [("missing path", "ember", "disc", self.tmp / "nowhere", "does not exist"),
                 ("another game's disc", "ember", "disc", flint, "not Brakkus: Ember Tide"),
                 ("folder without a disc", "ember", "disc", empty, "PS3_GAME/PARAM.SFO"),
                 ("encrypted program", "ember", "eboot", sealed, "encrypted"),
                 ("folder as program", "ember", "eboot", empty, "is a folder"),
                 ("another game's update", "ember", "update", update_other, "not for Brakkus: Ember Tide"),
                 ("installed game as update", "ember", "update", digital, "not an update"),
                 ("file as saves", "ember", "saves", sealed, "is a file"),
                 ("unknown kind", "ember", "manual", empty, "disc, update, eboot or saves"),
                 ("unknown game", "nosuchgame", "disc", empty, "There is no game")]
        for name, game, slot, path, words in cases:
            with self.subTest(name):
                self.refused(self.override(game, slot, path), words)
                self.assertEqual(self.library.read_bytes(), before)

    def test_a_child_takes_its_program_by_hand(self):
        disc = world.write_disc_folder(self.tmp / "Games" / "Collection", "KVUS30707", "BRAKKUS COLLECTION", "01.01")
        self.add_location("library_folders", self.tmp / "Games")
        self.assertEqual(self.game("cobalt")["state"], "needs_attention")
        program = self.tmp / "COBALT.elf"
        program.write_bytes(world.elf("cobalt"))
        self.ok(self.override("cobalt", "eboot", program))
        cobalt = self.game("cobalt")
        self.assertEqual((cobalt["state"], cobalt["files"]["disc"]), ("ready_to_build", str(disc)))
        self.assertEqual(self.game("collection")["state"], "ready_to_build")


class UnofficialTest(EngineCase):
    def test_choose_forget_and_notice_a_missing_program(self):
        program = self.tmp / "Emberfall.exe"
        program.write_bytes(b"MZ")
        self.ok(self.catalog("unofficial-set", "--library", self.library, "--game", "emberfall", program))
        rec = next(u for u in self.doc()["unofficial"] if u["id"] == "emberfall")
        self.assertEqual((rec["exe"], rec["state"], rec["warning"]), (str(program), "ready", ""))
        other = self.tmp / "Something.exe"
        other.write_bytes(b"MZ")
        self.ok(self.catalog("unofficial-set", "--library", self.library, "--game", "emberfall", other))
        rec = next(u for u in self.doc()["unofficial"] if u["id"] == "emberfall")
        self.assertIn("Emberfall.exe", rec["warning"])
        other.unlink()
        self.ok(self.catalog("scan", "--library", self.library))
        self.assertEqual(next(u for u in self.doc()["unofficial"] if u["id"] == "emberfall")["state"], "missing")
        self.ok(self.catalog("unofficial-clear", "--library", self.library, "--game", "emberfall"))
        rec = next(u for u in self.doc()["unofficial"] if u["id"] == "emberfall")
        self.assertEqual((rec["exe"], rec["state"]), ("", "not_set"))

    def test_refusals(self):
        cases = [("unknown project", ["unofficial-set", "--game", "nope", self.tmp], "no other project"),
                 ("missing program", ["unofficial-set", "--game", "emberfall", self.tmp / "none.exe"], "does not exist"),
                 ("a folder", ["unofficial-set", "--game", "emberfall", self.tmp], "not a folder"),
                 ("unknown project to forget", ["unofficial-clear", "--game", "nope"], "no other project")]
        for name, args, words in cases:
            with self.subTest(name):
                self.refused(self.catalog(args[0], "--library", self.library, *args[1:]), words)


if __name__ == "__main__":
    unittest.main()
