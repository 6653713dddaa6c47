"""The built launcher against damaged files: a font with broken tables, and
library files it must still open a window on."""
import hashlib
import os
import shutil
import struct
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE, read_png, run_launcher

FONTS = os.path.join(os.path.dirname(LAUNCHER), "fonts")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def table(data, tag):
    """(offset, length) of a font table, from the table directory."""
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        entry = data[12 + 16 * i:28 + 16 * i]
        if entry[:4] == tag:
            return struct.unpack(">II", entry[8:16])
    raise KeyError(tag)


def send_glyphs_past_the_file(data):
    """A real font whose loca table places every glyph after the end of the
    file: the rasteriser, trusting it, reads outside the font's memory."""
    data = bytearray(data)
    loca, length = table(data, b"loca")
    glyf = table(data, b"glyf")[0]
    assert struct.unpack(">H", data[table(data, b"head")[0] + 50:][:2])[0] == 1, "long glyph offsets expected"
    entries = length // 4
    for i in range(1, entries):
        data[loca + 4 * i:loca + 4 * (i + 1)] = (len(data) - glyf + 64 * i).to_bytes(4, "big")
    return bytes(data)


class DamagedFont(unittest.TestCase):
    def test_a_font_with_broken_tables_stops_the_start_with_the_sentence(self):
        folder = tempfile.mkdtemp()
        fonts = os.path.join(folder, "fonts")
        shutil.copytree(FONTS, fonts)
        broken = os.path.join(fonts, "AdwaitaSans-Regular.ttf")
        with open(broken, "rb") as f:
            damaged = send_glyphs_past_the_file(f.read())
        with open(broken, "wb") as f:
            f.write(damaged)
        before = {name: digest(os.path.join(fonts, name)) for name in os.listdir(fonts)}
        out = os.path.join(folder, "shot.png")
        code, stdout, stderr = run_launcher(["--screenshot", out, "--screen", "kit", "--fonts", fonts,
                                             "--library", os.path.join(folder, "none.json")])
        self.assertEqual(code, 90, stderr)
        self.assertEqual(stdout, "")
        self.assertEqual(stderr, "launcher: cannot load font %s\n"
                                 "launcher: A font file is missing or unreadable in %s.\n" % (broken, fonts))
        self.assertFalse(os.path.exists(out))
        self.assertEqual({name: digest(os.path.join(fonts, name)) for name in os.listdir(fonts)}, before)


def bad_libraries():
    with open(os.path.join(SOURCE, "demo", "library.json"), "rb") as f:
        demo = f.read()
    game = b'{"id":"ember","title":"Brakkus: Ember","state":"built","order":1},'
    huge = b'{"games":[' + game * ((100 << 20) // len(game) + 1)
    return {
        "truncated": demo[:len(demo) // 2],
        "empty": b"",
        "binary": b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 16,
        "100 MB": huge[:-1] + b"]}",
        "nested 100,000 deep": b'{"games":[' + b'{"children":[' * 100000 + b"]}" * 100000 + b"]}",
    }


class DamagedLibrary(unittest.TestCase):
    def test_the_window_opens_and_draws_on_every_damaged_library(self):
        folder = tempfile.mkdtemp()
        for what, data in bad_libraries().items():
            with self.subTest(what):
                path = os.path.join(folder, "library.json")
                with open(path, "wb") as f:
                    f.write(data)
                out = os.path.join(folder, "shot.png")
                code, stdout, stderr = run_launcher(["--screenshot", out, "--size", "160x120",
                                                     "--library", path], timeout=120)
                self.assertEqual(code, 0, stderr)
                self.assertEqual(stdout, "wrote %s (160x120)\n" % out)
                self.assertEqual(read_png(out)[:2], (160, 120))
                with open(path, "rb") as f:
                    self.assertTrue(f.read() == data, "the library file must stay as it was")


if __name__ == "__main__":
    unittest.main()
