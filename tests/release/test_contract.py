import json
import unittest

from tests.release.support import REPO, EngineCase, world
import make_demo_kit


class LauncherArgumentsTest(EngineCase):
    """Every engine command line the launcher builds is accepted as it is built."""

    def test_catalog_requests(self):
        L, D, S = self.library, self.tmp / "data", self.tmp / "shared"
        games = self.tmp / "Games"
        world.write_disc_folder(games / "Ember", "KVUS30101", "BRAKKUS", "01.02", {"EBOOT.elf": world.elf("e")})
        saves = self.tmp / "Saves"
        saves.mkdir()
        program = self.tmp / "Emberfall.exe"
        program.write_bytes(b"MZ")
        vectors = [
            ["scan", "--library", L, "--find-rpcs3"],
            ["get-settings"], ["get-settings", "--data", D],
            ["set-setting", "--data", D, "--shared", "display.mode", "borderless"],
            ["set-setting", "--shared", "display.mode", "--unset"],
            ["set-setting", "--data", D, "--game", "ember", "mouse.sensitivity", "2"],
            ["set-setting", "--data", D, "--game", "ember", "mouse.sensitivity", "--unset"],
            ["get-online"], ["get-online", "--shared-dir", S],
            ["set-online", "--shared-dir", S, "--method", "repsn"],
            ["set-online", "--shared-dir", S, "--server", "play.example.net"],
            ["set-online", "--shared-dir", S, "--server", "play.example.net:3657", "--name", "Player_1"],
            ["set-online", "--shared-dir", S, "--preset", "lan", "--address", "127.0.0.1:3657", "--active", "lan"],
            ["set-online", "--shared-dir", S, "--preset", "club", "--address", "club.example.org"],
            ["set-online", "--shared-dir", S, "--active", "club"],
            ["set-online", "--shared-dir", S, "--delete-preset", "lan"],
            ["set-online", "--method", "community"],
            ["set-pref", "--library", L, "theme", "dark"], ["set-pref", "--library", L, "interface_size", "large"],
            ["set-pref", "--library", L, "unofficial", "on"], ["set-pref", "--library", L, "debug_info", "off"],
            ["set-pref", "--library", L, "update_check", "on"], ["set-pref", "--library", L, "library_sort", "recent"],
            ["identify", "--path", games / "Ember"],
            ["set-location", "--library", L, "library_folders", games, "--add"],
            ["set-location", "--library", L, "excluded", games / "Ember", "--add"],
            ["set-location", "--library", L, "excluded", games / "Ember", "--remove"],
            ["set-location", "--library", L, "rpcs3_folders", games, "--add"],
            ["set-location", "--library", L, "rpcs3_folders", games, "--remove"],
            ["set-location", "--library", L, "rpcs3_auto", "false"],
            ["set-location", "--library", L, "build", self.tmp / "Built"],
            ["set-location", "--library", L, "build", "--reset"],
            ["set-location", "--library", L, "saves", saves], ["set-location", "--library", L, "art_cache", saves],
            ["set-location", "--library", L, "logs", "--reset"],
            ["unofficial-set", "--library", L, "--game", "emberfall", program],
            ["unofficial-clear", "--library", L, "--game", "emberfall"],
            ["override", "--library", L, "--game", "ember", "--slot", "saves", saves],
            ["clear-override", "--library", L, "--game", "ember", "--slot", "saves"],
            ["build", "--library", L, "--game", "ember", "--stop-file", self.stop_file],
            ["play", "--library", L, "--game", "ember", "--stop-file", self.stop_file],
        ]
        for argv in vectors:
            with self.subTest(" ".join(str(a) for a in argv[:2] + argv[3:4])):
                done = self.ok(self.catalog(*argv))
                if argv[0].startswith(("get-", "set-setting", "set-online", "identify")):
                    json.loads(done.stdout[done.stdout.index("{"):])
        self.assertEqual(self.game("ember")["state"], "built")

    def test_kit_checks_and_download(self):
        served = self.tmp / "served"
        kit_path, digest = make_demo_kit.make(served)
        root = self.tmp / "launcher"
        releases = (REPO / "demo" / "releases.json").as_uri()
        vectors = [
            ["status", "--root", root, "--expect", digest],
            ["fetch", "--root", root, "--expect", digest, "--url", kit_path.as_uri(), "--stop-file", self.stop_file,
             "--allow-local"],
            ["verify", "--root", root, "--expect", digest],
            ["check-release", "--api", releases, "--current", "0.4.3", "--allow-local"],
            ["symbols", "--exe", root / "launcher.exe", "--url", (served / make_demo_kit.SYMBOLS_NAME).as_uri(),
             "--api", releases, "--allow-local"],
        ]
        for argv in vectors:
            with self.subTest(argv[0]):
                done = self.ok(self.kit(*argv))
                if argv[0] in ("status", "verify", "check-release"):
                    status = [l for l in done.stdout.splitlines() if l.startswith("STATUS ")]
                    self.assertEqual(len(status), 1)
                    json.loads(status[0][len("STATUS "):])


class DemoWorldTest(EngineCase):
    def test_the_demo_script_makes_a_library_with_several_states(self):
        out = self.tmp / "demo"
        done = self.ok(self.run_script(REPO / "scripts" / "make_demo_world.py", [out, "--library"]))
        self.assertIn("--kit-allow-local", done.stdout)
        self.library = out / "library.json"
        states = {g["id"]: g["state"] for g in self.doc()["games"]}
        self.assertEqual(states, {"ember": "ready_to_build", "flint": "wrong_version", "garnet": "built",
                                  "jade": "needs_attention", "onyx": "not_ported", "opal": "not_ported",
                                  "collection": "ready_to_build"})
        self.assertEqual(self.game("amber")["state"], "port_updated")


if __name__ == "__main__":
    unittest.main()
