import contextlib
import errno
import io
import json
import os
import unittest
from unittest import mock

from tests.release.support import EngineCase
from korvane_engine import atomic, catalog_cli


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

    def test_addresses_of_every_form_are_kept(self):
        for address in ("play.example.net", "play.example.net:3657", "10.0.0.2:3657", "[2001:db8::1]:3657", "[::1]",
                        "[::ffff:192.0.2.1]", "localhost", "3com.example"):
            with self.subTest(address):
                self.assertEqual(document(self.ok(self.set("--server", address)))["repsn"]["server"], address)

    def test_names_beginning_with_a_dash_are_values(self):
        doc = document(self.ok(self.set("--name", "-abc", "--preset", "-lan", "--address", "a.example.net",
                                        "--active", "-lan")))
        self.assertEqual((doc["repsn"]["name"], doc["community"]["active"]), ("-abc", "-lan"))
        self.assertEqual([p["name"] for p in doc["community"]["presets"]], ["-lan"])
        doc = document(self.ok(self.set("--delete-preset", "-lan")))
        self.assertEqual(doc["community"], {"active": "", "presets": []})

    def test_sections_and_keys_in_capitals_are_the_same_ones(self):
        self.shared().mkdir()
        community = self.shared() / "community.ini"
        community.write_bytes(b"[Community]\nEnabled = TRUE\nActive = home\n\n[Preset.Home]\nAddress = h.example.net\n"
                              b"\n[preset.lan]\naddress = l.example.net\n")
        doc = self.get()
        self.assertEqual((doc["method"], doc["community"]["active"]), ("community", "home"))
        self.assertEqual([(p["name"], p["address"]) for p in doc["community"]["presets"]],
                         [("home", "h.example.net"), ("lan", "l.example.net")])
        self.ok(self.set("--active", "lan"))
        self.ok(self.set("--delete-preset", "home"))
        self.assertEqual(community.read_bytes(), b"[Community]\nEnabled = TRUE\nActive = lan\n\n"
                                                 b"[preset.lan]\naddress = l.example.net\n")
        self.refused(self.set("--preset", "LAN", "--address", "x.example.net"), "a-z")
        self.refused(self.set("--preset", "lan", "--address", "x.example.net"), "already")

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
                 ("port in other digits", ["--server", "a.example.net:\u0663\u0666\u0665\u0667"], "host:port"),
                 ("colons alone in brackets", ["--server", "[:::::]"], "host:port"),
                 ("an IPv4 address in brackets", ["--server", "[1.2.3.4]:3657"], "host:port"),
                 ("an IPv6 address with a zone", ["--server", "[fe80::1%eth0]"], "host:port"),
                 ("numbers past 255", ["--preset", "lan", "--address", "999.999.999.999"], "host:port"),
                 ("three numbers", ["--server", "10.0.2"], "host:port"),
                 ("a name ending in a number", ["--server", "play.example.123"], "host:port")]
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

    def test_a_change_that_cannot_write_both_files_writes_neither(self):
        self.ok(self.set("--method", "community"))
        repsn, community = self.shared() / "repsn.ini", self.shared() / "community.ini"
        before = {p: p.read_bytes() for p in (repsn, community)}
        real_open, real_replace = os.open, os.replace

        def refuse_temp(prefix):
            def fake(path, *args, **kw):
                if os.path.basename(str(path)).startswith(prefix):
                    raise OSError(errno.ENOSPC, "No space left on device", str(path))
                return real_open(path, *args, **kw)
            return mock.patch.object(atomic.os, "open", fake)

        def refuse_move(name):
            def fake(src, dst, *args, **kw):
                if os.path.basename(str(dst)) == name:
                    raise PermissionError(errno.EACCES, "Permission denied", str(src), None, str(dst))
                return real_replace(src, dst, *args, **kw)
            return mock.patch.object(atomic.os, "replace", fake)

        cases = [("second file cannot be written", refuse_temp(".community.ini."), "the disk is full", "community.ini"),
                 ("first file cannot be written", refuse_temp(".repsn.ini."), "the disk is full", "repsn.ini"),
                 ("second file cannot be moved into place", refuse_move("community.ini"), "permission was refused",
                  "community.ini")]
        for name, fault, words, file_named in cases:
            with self.subTest(name):
                stdout = io.StringIO()
                with fault, contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(io.StringIO()):
                    code = catalog_cli.main(["set-online", "--shared-dir", str(self.shared()), "--method", "repsn"])
                self.assertEqual(code, 1)
                self.assertEqual(len(stdout.getvalue().splitlines()), 1, stdout.getvalue())
                self.assertIn(words, stdout.getvalue())
                self.assertIn(file_named, stdout.getvalue())
                self.assertNotIn(".tmp", stdout.getvalue())
                self.assertEqual({p: p.read_bytes() for p in before}, before)
                self.assertEqual(self.get()["method"], "community")
                self.assertEqual(sorted(p.name for p in self.shared().iterdir() if p.suffix == ".tmp"), [])

    def test_unreadable_file_is_a_sentence(self):
        self.shared().mkdir()
        (self.shared() / "repsn.ini").write_text("no section here\n", encoding="utf-8")
        self.refused(self.catalog("get-online", "--shared-dir", self.shared()), "repsn.ini")


if __name__ == "__main__":
    unittest.main()
