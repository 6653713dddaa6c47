import hashlib
import os
import unittest
from pathlib import Path

from tests.release.support import TIMEOUT, EngineCase, world

STEP_ORDER = ["check", "extract", "ppu-lift", "compile", "stage"]


def progress(lines):
    out = []
    for line in lines:
        if line.startswith("PROGRESS "):
            fields = dict(f.split("=", 1) for f in line.split()[1:])
            out.append((fields["name"], float(fields["pct"])))
    return out


class BuildTest(EngineCase):
    def build(self, game_id="ember", env=None):
        return self.catalog("build", "--library", self.library, "--game", game_id, "--stop-file", self.stop_file, env=env)

    def test_build_reports_five_steps_and_records_the_program(self):
        self.ember_world()
        done = self.ok(self.build())
        lines = done.stdout.splitlines()
        log = Path(next(l for l in lines if l.startswith("LOG path="))[len("LOG path="):])
        self.assertIn("extract", log.read_text(encoding="utf-8"))
        self.assertIn("GAME id=ember", lines)
        steps = progress(lines)
        self.assertEqual(list(dict.fromkeys(name for name, _ in steps)), STEP_ORDER)
        pcts = [p for _, p in steps]
        self.assertEqual(pcts, sorted(pcts))
        self.assertEqual(pcts[-1], 100.0)
        self.assertEqual(lines[-1].split()[:3], ["RESULT", "ok=1", "step=stage"])
        rec = self.game("ember")
        build = rec["build"]
        self.assertEqual(rec["state"], "built")
        self.assertEqual(hashlib.sha256(Path(build["exe"]).read_bytes()).hexdigest(), build["exe_sha256"])
        self.assertEqual((build["port_version"], build["release"], build["debug_info"], build["debug_file"]),
                         ("0.4.3", "0.4.3", "off", ""))
        self.assertTrue(build["built_at"][:4].isdigit())
        self.assertFalse((Path(build["exe"]).parent / ".work").exists())

    def test_debug_information_follows_the_preference(self):
        self.ember_world()
        self.ok(self.catalog("set-pref", "--library", self.library, "debug_info", "on"))
        self.ok(self.build())
        build = self.game("ember")["build"]
        self.assertEqual(build["debug_info"], "on")
        self.assertTrue(Path(build["debug_file"]).is_file())

    def test_stop_then_build_again_continues_where_it_stopped(self):
        self.ember_world()
        env = dict(self.env, KV_ENGINE_PACE="2")
        proc = self.start_catalog("build", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file, env=env)
        self.read_until(proc.stdout, lambda l: l.startswith("PROGRESS name=ppu-lift"))
        self.stop_file.touch()
        rest, _ = proc.communicate(timeout=TIMEOUT)
        tail = rest.splitlines()
        self.assertTrue(any(l.startswith("STOPPED ") for l in tail), rest)
        self.assertEqual(tail[-1].split()[:3], ["RESULT", "ok=0", "step=cancelled"])
        self.assertNotIn("build", self.game("ember"))
        self.assertEqual(self.game("ember")["state"], "ready_to_build")

        os.unlink(self.stop_file)
        again = self.ok(self.build()).stdout.splitlines()
        self.assertTrue(any(l.startswith("Continuing where the last build stopped: extract") for l in again), again)
        self.assertFalse(any(l.startswith("extract:") for l in again), "extract ran again")
        self.assertEqual(self.game("ember")["state"], "built")

    def test_changed_files_start_the_build_afresh(self):
        disc = self.ember_world()
        env = dict(self.env, KV_ENGINE_FAIL_AT="compile")
        self.build(env=env)
        (disc / "PS3_GAME" / "USRDIR" / "EBOOT.elf").write_bytes(world.elf("ember, decrypted again"))
        again = self.ok(self.build()).stdout.splitlines()
        self.assertFalse(any(l.startswith("Continuing") for l in again))
        self.assertTrue(any(l.startswith("extract:") for l in again))

    def test_simulated_failure_leaves_no_build(self):
        self.ember_world()
        for step in STEP_ORDER:  # in step order, so the checkpoints of earlier failures never skip this step
            with self.subTest(step):
                done = self.build(env=dict(self.env, KV_ENGINE_FAIL_AT=step))
                lines = done.stdout.splitlines()
                self.assertNotEqual(done.returncode, 0)
                self.assertEqual(lines[-1].split()[:3], ["RESULT", "ok=0", "step=" + step])
                self.assertTrue(lines[-2].startswith("REASON ") and step in lines[-2])
                self.assertNotIn("build", self.game("ember"))

    def test_refusals(self):
        games = self.tmp / "Games"
        world.write_disc_folder(games / "Flint", "KVUS30202", "BRAKKUS FLINT LEDGER", "01.00", {"EBOOT.elf": world.elf("f")})
        world.write_disc_folder(games / "Jade", "KVUS30404", "BRAKKUS JADE VERGE", "01.01", {"EBOOT.BIN": world.make_self()})
        cases = [("unknown game", "nosuchgame", "There is no game"),
                 ("id that is a path", "../escape", "There is no game"),
                 ("needs an update", "flint", "Update 01.03 is needed"),
                 ("encrypted program", "jade", "encrypted"),
                 ("not ported", "opal", "not part of the port"),
                 ("no files", "garnet", "No disc folder")]
        first = self.build("ember").stdout.splitlines()
        self.assertEqual(first[-1].split()[:2], ["RESULT", "ok=0"])
        self.assertIn("scan first", first[-2])
        self.add_location("library_folders", games)
        for name, game_id, words in cases:
            with self.subTest(name):
                done = self.build(game_id)
                lines = done.stdout.splitlines()
                self.assertNotEqual(done.returncode, 0)
                self.assertEqual(lines[-1].split()[:2], ["RESULT", "ok=0"])
                self.assertIn(words, lines[-2])
        self.assertEqual(list(self.tmp.glob("*.log")), [])

    def test_a_logs_folder_that_cannot_be_named_on_one_line_is_refused(self):
        self.built_ember()
        self.ok(self.catalog("set-location", "--library", self.library, "logs", "--reset"))
        moved = self.tmp / "two\nlines"
        moved.mkdir()
        library = moved / "library.json"
        os.replace(self.library, library)
        for command in ("build", "play"):
            with self.subTest(command):
                done = self.catalog(command, "--library", library, "--game", "ember", "--stop-file", self.stop_file)
                self.assertNotEqual(done.returncode, 0)
                self.assertFalse(any(l.startswith(("LOG ", "GAMELOG ")) for l in done.stdout.splitlines()), done.stdout)
                reason = [l for l in done.stdout.splitlines() if l.startswith("REASON ")]
                self.assertEqual(len(reason), 1, done.stdout)
                self.assertIn("line break", reason[0])
                self.assertIn("two\\nlines", reason[0])
                self.assertFalse((moved / "logs").exists())

    def test_missing_files_at_build_time_fail_the_check(self):
        disc = self.ember_world()
        (disc / "PS3_GAME" / "USRDIR" / "EBOOT.elf").unlink()
        lines = self.build().stdout.splitlines()
        self.assertEqual(lines[-1].split()[:3], ["RESULT", "ok=0", "step=check"])
        self.assertIn("not on this PC any more", lines[-2])

    def test_collection_builds_its_ready_games_one_after_another(self):
        folders = world.make_world(self.tmp / "world")
        for name, items in folders.items():
            for folder in items:
                self.add_location(name, folder)
        lines = self.ok(self.build("collection")).stdout.splitlines()
        self.assertEqual([l for l in lines if l.startswith("GAME ")], ["GAME id=slate", "GAME id=amber"])
        states = {c["id"]: c["state"] for c in self.game("collection")["children"]}
        self.assertEqual(states, {"slate": "built", "cobalt": "needs_attention", "amber": "built", "coral": "not_ported"})
        self.assertEqual(self.game("collection")["state"], "needs_attention")

    def test_older_port_build_asks_for_a_rebuild(self):
        self.ember_world()
        self.ok(self.build(env=dict(self.env, KV_ENGINE_PORT_VERSION="0.4.2")))
        self.ok(self.catalog("scan", "--library", self.library))
        rec = self.game("ember")
        self.assertEqual(rec["state"], "port_updated")
        self.assertEqual(rec["reason"], "Update available: rebuild (port 0.4.2 to 0.4.3)")
        self.ok(self.build())
        self.assertEqual(self.game("ember")["state"], "built")


class BuildRecordTest(EngineCase):
    def test_a_build_folder_that_is_away_for_a_while_keeps_its_build(self):
        build = self.built_ember()
        world.write_disc_folder(self.tmp / "Games" / "Garnet", "KVUS30303", "BRAKKUS GARNET CROWN", "01.00",
                                {"EBOOT.elf": world.elf("garnet")})
        folder = Path(build["exe"]).parent
        away = self.tmp / "away"
        saves = self.tmp / "Saves"
        saves.mkdir()
        writes = [("preference", ["set-pref", "--library", self.library, "debug_info", "on"]),
                  ("folder switch", ["set-location", "--library", self.library, "rpcs3_auto", "false"]),
                  ("file choice", ["override", "--library", self.library, "--game", "ember", "--slot", "saves", saves]),
                  ("scan", ["scan", "--library", self.library]),
                  ("another game's build", ["build", "--library", self.library, "--game", "garnet"])]
        for name, argv in writes:
            with self.subTest(name):
                folder.rename(away)
                try:
                    self.ok(self.catalog(*argv))
                finally:
                    away.rename(folder)
                self.assertEqual(self.game("ember").get("build"), build)
                self.ok(self.catalog("set-pref", "--library", self.library, "theme", "dark"))
                self.assertEqual(self.game("ember")["state"], "built")


class OutputFolderTest(EngineCase):
    def test_default_folders_sit_beside_library_json_as_its_path_names_it(self):
        # The launcher names the folders beside the library path it was given; a link to a
        # library elsewhere must not move them.
        real = self.tmp / "elsewhere"
        real.mkdir()
        seen = self.tmp / "launcher"
        seen.mkdir()
        self.library = seen / "library.json"
        self.library.symlink_to(real / "library.json")
        self.ember_world()
        done = self.ok(self.catalog("build", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file))
        log = next(l for l in done.stdout.splitlines() if l.startswith("LOG path="))[len("LOG path="):]
        self.assertEqual(Path(log).parent, seen / "logs")
        self.assertEqual(Path(self.game("ember")["build"]["exe"]).parent, seen / "games" / "ember")
        self.assertFalse((real / "games").exists())


if __name__ == "__main__":
    unittest.main()
