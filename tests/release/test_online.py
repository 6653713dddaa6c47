import json
import unittest

from tests.release.support import EngineCase


def document(done):
    return json.loads(done.stdout[done.stdout.index("{"):])


class OnlineTest(EngineCase):
    def shared(self):
        return self.tmp / "shared"

    def get(self):
        return document(self.ok(self.catalog("get-online", "--shared-dir", self.shared())))

    def set(self, *args):
        return self.catalog("set-online", "--shared-dir", self.shared(), *args)

    def test_nothing_set_reads_as_off(self):
        self.assertEqual(self.get(), {"folder": str(self.shared()), "method": "off",
                                      "repsn": {"server": "", "name": ""},
                                      "community": {"active": "", "presets": []}})

    def test_repsn_and_community_servers(self):
        doc = document(self.ok(self.set("--server", "play.example.net:3657", "--name", "Brakkus_fan")))
        self.assertEqual(doc["repsn"], {"server": "play.example.net:3657", "name": "Brakkus_fan"})
        self.assertTrue((self.shared() / "repsn.ini").is_file())
        self.assertEqual(document(self.ok(self.set("--method", "repsn")))["method"], "repsn")
        doc = document(self.ok(self.set("--preset", "home", "--address", "192.168.0.5:3657", "--active", "home")))
        self.assertEqual(doc["community"], {"active": "home", "presets": [
            {"name": "home", "address": "192.168.0.5:3657", "player_name": ""}]})
        self.ok(self.set("--preset", "club-2", "--address", "[2001:db8::1]:3657"))
        self.assertEqual(document(self.ok(self.set("--active", "club-2")))["community"]["active"], "club-2")
        doc = document(self.ok(self.set("--delete-preset", "club-2")))
        self.assertEqual(([p["name"] for p in doc["community"]["presets"]], doc["community"]["active"]), (["home"], ""))
        self.assertEqual(document(self.ok(self.set("--method", "community")))["method"], "community")
        self.assertEqual(self.get()["repsn"]["name"], "Brakkus_fan")
        self.assertEqual(document(self.ok(self.set("--method", "off")))["method"], "off")

    def test_two_files_turning_a_method_on_read_as_both(self):
        self.shared().mkdir()
        (self.shared() / "repsn.ini").write_text("[repsn]\nenabled = true\nserver = a.example\n", encoding="utf-8")
        (self.shared() / "community.ini").write_text("[community]\nenabled = 1\n", encoding="utf-8")
        self.assertEqual(self.get()["method"], "both")
        self.assertEqual(document(self.ok(self.set("--method", "repsn")))["method"], "repsn")

    def test_refusals_change_nothing(self):
        self.ok(self.set("--preset", "home", "--address", "play.example.net"))
        files = lambda: {p.name: p.read_bytes() for p in self.shared().glob("*.ini")}
        before = files()
        cases = [("name too short", ["--name", "ab"], "3 to 16"),
                 ("name too long", ["--name", "a" * 17], "3 to 16"),
                 ("name with a space", ["--name", "Brakkus fan"], "3 to 16"),
                 ("preset name with capitals", ["--preset", "Home", "--address", "a.example"], "a-z"),
                 ("server with a bad port", ["--server", "a.example:99999"], "host:port"),
                 ("server with a path", ["--server", "a.example/x"], "host:port"),
                 ("preset without address", ["--preset", "lan"], "both --preset and --address"),
                 ("preset twice", ["--preset", "home", "--address", "b.example"], "already"),
                 ("unknown active preset", ["--active", "nowhere"], "no community server"),
                 ("unknown preset to delete", ["--delete-preset", "nowhere"], "no community server"),
                 ("unknown method", ["--method", "both"], "off, repsn or community"),
                 ("preset name ending in a line feed", ["--preset", "p1\n", "--address", "a.example.net"], "a-z"),
                 ("active name ending in a line feed", ["--active", "home\n"], "a-z"),
                 ("online name ending in a line feed", ["--name", "Player_1\n"], "3 to 16"),
                 ("server ending in a line feed", ["--server", "a.example.net\n"], "host:port"),
                 ("address ending in a line feed", ["--preset", "lan", "--address", "[::1]\n"], "host:port"),
                 ("port in other digits", ["--server", "a.example.net:\u0663\u0666\u0665\u0667"], "host:port")]
        for name, args, words in cases:
            with self.subTest(name):
                self.refused(self.set(*args), words)
                self.assertEqual(files(), before)

    def test_other_programs_lines_stay_byte_for_byte(self):
        self.shared().mkdir()
        repsn = self.shared() / "repsn.ini"
        community = self.shared() / "community.ini"
        repsn.write_bytes(b"; shared by every port\n[repsn]\nserver=old.example.net\nregion = eu\n\n"
                          b"[otherport]\nserver = theirs.example.net\n")
        community.write_bytes(b"[community]\nenabled = false\n# kept\n\n[preset.home]\naddress = h.example.net\n"
                              b"player_name = Me\n\n[otherport]\nlast = home\n")
        cases = [("server", ["--server", "new.example.net"], repsn,
                  b"; shared by every port\n[repsn]\nserver=new.example.net\nregion = eu\n\n"
                  b"[otherport]\nserver = theirs.example.net\n"),
                 ("name", ["--name", "Player_1"], repsn,
                  b"; shared by every port\n[repsn]\nserver=new.example.net\nregion = eu\nname = Player_1\n\n"
                  b"[otherport]\nserver = theirs.example.net\n"),
                 ("new preset", ["--preset", "lan", "--address", "10.0.0.2"], community,
                  b"[community]\nenabled = false\n# kept\n\n[preset.home]\naddress = h.example.net\n"
                  b"player_name = Me\n\n[otherport]\nlast = home\n\n[preset.lan]\naddress = 10.0.0.2\n"),
                 ("active preset", ["--active", "home"], community,
                  b"[community]\nenabled = false\nactive = home\n# kept\n\n[preset.home]\naddress = h.example.net\n"
                  b"player_name = Me\n\n[otherport]\nlast = home\n\n[preset.lan]\naddress = 10.0.0.2\n"),
                 ("removed preset", ["--delete-preset", "home"], community,
                  b"[community]\nenabled = false\nactive = \n# kept\n\n"
                  b"[otherport]\nlast = home\n\n[preset.lan]\naddress = 10.0.0.2\n")]
        for name, args, path, expected in cases:
            with self.subTest(name):
                self.ok(self.set(*args))
                self.assertEqual(path.read_bytes(), expected)
        doc = document(self.ok(self.set("--method", "community")))
        self.assertEqual((doc["method"], doc["repsn"]["server"]), ("community", "new.example.net"))
        self.assertIn(b"region = eu\nname = Player_1\nenabled = false\n\n[otherport]", repsn.read_bytes())

    def test_files_saved_by_windows_editors_are_read_and_kept_so(self):
        self.shared().mkdir()
        repsn = self.shared() / "repsn.ini"
        repsn.write_bytes(b"\xef\xbb\xbf[repsn]\r\nserver = a.example.net\r\nenabled = true\r\n")
        self.assertEqual(self.get()["repsn"]["server"], "a.example.net")
        self.ok(self.set("--name", "Player_1"))
        self.assertEqual(repsn.read_bytes(),
                         b"\xef\xbb\xbf[repsn]\r\nserver = a.example.net\r\nenabled = true\r\nname = Player_1\r\n")

    def test_unreadable_file_is_a_sentence(self):
        self.shared().mkdir()
        (self.shared() / "repsn.ini").write_text("no section here\n", encoding="utf-8")
        self.refused(self.catalog("get-online", "--shared-dir", self.shared()), "repsn.ini")


if __name__ == "__main__":
    unittest.main()
