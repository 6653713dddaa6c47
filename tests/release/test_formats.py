import tempfile
import unittest
from pathlib import Path

from tests.release import support  # noqa: F401  (puts the engine on sys.path)
from korvane_engine import iso9660, program_check, sfo
from korvane_engine.disc import DiscError, read_disc


class SfoTest(unittest.TestCase):
    def test_round_trip_keeps_strings_and_numbers(self):
        entries = {"TITLE_ID": "KVUS30101", "TITLE": "Brakkus: Ember Tide", "APP_VER": "01.02", "ATTRIBUTE": 32,
                   "TITLE_00": "Brakkus : \u00c9mber"}
        self.assertEqual(sfo.parse(sfo.build(entries)), entries)

    def test_damaged_files_are_errors(self):
        good = sfo.build({"TITLE_ID": "KVUS30101", "APP_VER": "01.00"})
        cases = {"wrong magic": b"\x00PSX" + good[4:], "empty": b"", "cut in the index": good[:30],
                 "cut in the values": good[:-6]}
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(sfo.SfoError):
                    sfo.parse(data)


class IsoTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp())
        self.addCleanup(__import__("shutil").rmtree, self.tmp, True)

    def test_reads_files_by_path_without_case(self):
        param = sfo.build({"TITLE_ID": "KVES00303", "APP_VER": "01.00"})
        big = bytes(range(256)) * 40
        path = self.tmp / "disc.iso"
        iso9660.write_image(str(path), {"PS3_GAME/PARAM.SFO": param, "PS3_GAME/USRDIR/DATA.BIN": big, "PS3_DISC.SFB": b"x"})
        with iso9660.IsoImage(path) as image:
            self.assertEqual(image.read_file("ps3_game/param.sfo"), param)
            self.assertEqual(image.read_file("PS3_GAME/USRDIR/DATA.BIN"), big)
            self.assertIsNone(image.read_file("PS3_GAME/ICON0.PNG"))
            self.assertIsNone(image.read_file("PS3_GAME"))
        self.assertEqual(read_disc(path)["sfo"]["TITLE_ID"], "KVES00303")

    def test_unreadable_images_are_disc_errors(self):
        path = self.tmp / "disc.iso"
        iso9660.write_image(str(path), {"PS3_GAME/PARAM.SFO": sfo.build({"TITLE_ID": "KVES00303"})})
        whole = path.read_bytes()
        cases = {"not an image": b"hello" * 100, "cut before the volume descriptor": whole[:16 * 2048 + 10],
                 "cut before the file": whole[:21 * 2048]}
        for name, data in cases.items():
            with self.subTest(name):
                bad = self.tmp / (name.replace(" ", "_") + ".iso")
                bad.write_bytes(data)
                with self.assertRaises(DiscError):
                    read_disc(bad)


class ProgramCheckTest(unittest.TestCase):
    def test_verdicts(self):
        x86_elf = program_check.ELF_MAGIC + bytes([2, 1, 1, 0]) + b"\x00" * 10 + b"\x3e\x00" + b"\x00" * 40
        cases = [("decrypted ppu program", program_check.make_ppu_elf(b"code"), "ok", "Decrypted"),
                 ("encrypted program", program_check.make_self(b"x" * 50), "error", "Encrypted"),
                 ("elf of another machine", x86_elf, "warn", "Unusual ELF"),
                 ("text file", b"hello world", "error", "Not a program"),
                 ("empty file", b"", "error", "Not a program")]
        with tempfile.TemporaryDirectory() as tmp:
            for name, data, level, tag in cases:
                with self.subTest(name):
                    path = Path(tmp) / "EBOOT.elf"
                    path.write_bytes(data)
                    verdict = program_check.check(path)
                    self.assertEqual((verdict["level"], verdict["tag"]), (level, tag))
                    self.assertTrue(verdict["message"].endswith("."))


if __name__ == "__main__":
    unittest.main()
