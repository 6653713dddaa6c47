"""Pixel checks of the kit sheet capture: status chips, icons and cover art.

The sheet (a hidden --screen value) draws at fixed logical positions; at
display scale 1 they are the pixel positions used here. The pictures are kept
under the build folder for people to look at.
"""
import json
import os
import struct
import tempfile
import unittest
import zlib

from tests.cli.launcher_run import read_png, run_launcher

THEMES = {
    "light": {"background": (0xF2, 0xF0, 0xFA), "card": (0xFF, 0xFF, 0xFF), "text": (0x17, 0x1A, 0x2C),
              "accent_text": (0x5B, 0x3F, 0xB5), "success": (0x10, 0x76, 0x45)},
    "dark": {"background": (0x0C, 0x10, 0x1A), "card": (0x17, 0x1D, 0x2D), "text": (0xED, 0xF0, 0xF7),
             "accent_text": (0xCA, 0xB8, 0xFF), "success": (0x8C, 0xE5, 0xAD)},
}
EMBER = (0xAD, 0x4B, 0x10)
EMBER_DARK_ACCENT_TEXT = (0xFF, 0xAE, 0x7B)

# Where the sheet draws (top-left corners; tiles are 200 by 60, portraits 104 by 144).
TILE_GREY, TILE_COLOUR, TILE_COVER = (300, 90), (520, 90), (740, 90)
TILE_GREY_AGAIN, TILE_NOVA, TILE_VEGA = (300, 170), (520, 170), (740, 170)
PORTRAIT_PLACEHOLDER, PORTRAIT_COVER = (300, 250), (420, 250)
CHIP_LEFT, CHIP_TOP, CHIP_STEP, CHIP_SIZE = 16, 16, 26, 18
ICON_LEFT, ICON_STEP, ICON_Y = 316, 44, 40


def write_png(path, width, height, pixel):
    raw = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a[:3], b[:3]))


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


class KitSheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp()
        artifacts = os.path.join(os.environ.get("KV_BUILD", folder), "artifacts", "ui")
        os.makedirs(artifacts, exist_ok=True)
        # Red follows x and green follows y, so a pixel tells which part of the cover it shows.
        cover = os.path.join(folder, "cover.png")
        write_png(cover, 400, 200, lambda x, y: (round(x * 255 / 399), round(y * 255 / 199), 128, 255))
        icon = os.path.join(folder, "icon.png")
        write_png(icon, 16, 16, lambda x, y: (0, 0, 255, 255))
        games = [
            {"id": "ember", "title": "Brakkus: Ember Road", "year": 2007, "order": 1, "state": "built"},
            {"id": "coral", "title": "Brakkus Coral Bay", "year": 2009, "order": 2, "state": "built",
             "art": {"background": cover, "icon": icon}},
            # Same accent, year and series: only the stars can tell them apart.
            {"id": "nova", "title": "Nova Drift", "year": 2010, "order": 3, "state": "built"},
            {"id": "vega", "title": "Vega Lights", "year": 2010, "order": 4, "state": "built"},
        ]
        library = os.path.join(folder, "library.json")
        with open(library, "w") as f:
            json.dump({"port_version": "0.4.3", "games": games}, f)
        cls.rows = {}
        for theme in THEMES:
            out = os.path.join(artifacts, "kit-sheet-%s.png" % theme)
            code, _, stderr = run_launcher(["--screenshot", out, "--screen", "kit-sheet", "--size", "960x640",
                                            "--theme", theme, "--library", library])
            assert code == 0, stderr
            cls.rows[theme] = read_png(out)[2]

    def each_theme(self):
        for theme, colours in THEMES.items():
            with self.subTest(theme=theme):
                yield self.rows[theme], colours

    def block(self, rows, corner, width, height, inset=0):
        x0, y0 = corner
        return [row[x0 + inset:x0 + width - inset] for row in rows[y0 + inset:y0 + height - inset]]

    def test_grey_tile_is_grey_at_55_percent_with_the_accent_caption(self):
        lum = (0.3 * EMBER[0] + 0.59 * EMBER[1] + 0.11 * EMBER[2]) / 255 * 0.55 * 255
        x0, y0 = TILE_GREY
        for rows, colours in self.each_theme():
            edge = [rows[y][x0 + 1] for y in range(y0 + 10, y0 + 50)]
            for p in edge:
                self.assertLessEqual(max(p[:3]) - min(p[:3]), 2, p)
            self.assertAlmostEqual(median(p[0] for p in edge), lum, delta=2)
            caption = [p for row in self.block(rows, (x0 + 10, y0 + 8), 50, 16) for p in row]
            self.assertLess(min(distance(p, EMBER_DARK_ACCENT_TEXT) for p in caption), 60)
            self.assertEqual(rows[y0][x0][:3], colours["card"])

    def test_coloured_tile_starts_in_the_accent_with_a_bright_caption(self):
        x0, y0 = TILE_COLOUR
        for rows, _ in self.each_theme():
            edge = [rows[y][x0 + 1] for y in range(y0 + 10, y0 + 50)]
            for channel in range(3):
                self.assertAlmostEqual(median(p[channel] for p in edge), EMBER[channel], delta=3)
            caption = [p for row in self.block(rows, (x0 + 10, y0 + 8), 50, 16) for p in row]
            self.assertLess(min(distance(p, (0xED, 0xF0, 0xF7)) for p in caption), 40)

    def test_same_seed_draws_the_same_stars_in_both_themes(self):
        light, dark = self.rows["light"], self.rows["dark"]
        first = self.block(dark, TILE_GREY, 200, 60, inset=8)
        self.assertEqual(first, self.block(dark, TILE_GREY_AGAIN, 200, 60, inset=8))
        self.assertEqual(first, self.block(light, TILE_GREY, 200, 60, inset=8))
        self.assertEqual(self.block(dark, TILE_NOVA, 200, 60, inset=8), self.block(light, TILE_NOVA, 200, 60, inset=8))
        self.assertNotEqual(self.block(dark, TILE_NOVA, 200, 60, inset=8), self.block(dark, TILE_VEGA, 200, 60, inset=8))

    def test_portrait_shows_the_middle_36_percent_of_a_wide_cover(self):
        x0, y0 = PORTRAIT_COVER
        for rows, _ in self.each_theme():
            middle = rows[y0 + 72]
            left, right = middle[x0][0], middle[x0 + 103][0]
            self.assertAlmostEqual((left + right) / 2, 127.5, delta=2)
            self.assertAlmostEqual((right - left) / 255, 0.36, delta=0.015)
            self.assertLessEqual(rows[y0][x0 + 52][1], 4)
            self.assertGreaterEqual(rows[y0 + 143][x0 + 52][1], 251)
            # The background picture wins over the icon.
            self.assertEqual(middle[x0 + 52][2], 128)

    def test_tile_shows_the_middle_of_the_cover_height(self):
        x0, y0 = TILE_COVER
        for rows, _ in self.each_theme():
            self.assertLessEqual(rows[y0 + 30][x0][0], 3)
            self.assertGreaterEqual(rows[y0 + 30][x0 + 199][0], 252)
            self.assertAlmostEqual(rows[y0][x0 + 100][1], 0.2 * 255, delta=4)
            self.assertAlmostEqual(rows[y0 + 59][x0 + 100][1], 0.8 * 255, delta=4)

    def test_portrait_placeholder_has_its_gradient_and_caption_band(self):
        x0, y0 = PORTRAIT_PLACEHOLDER
        for rows, _ in self.each_theme():
            top = [rows[y0 + 1][x] for x in range(x0 + 10, x0 + 94)]
            for channel in range(3):
                self.assertAlmostEqual(median(p[channel] for p in top), EMBER[channel], delta=3)
            self.assertEqual(rows[y0 + 140][x0 + 95][:3], (0x17, 0x1D, 0x2D))

    def test_status_chips_draw_each_icon_in_its_colour(self):
        for rows, colours in self.each_theme():
            def icon_box(index):
                return [p for row in self.block(rows, (CHIP_LEFT, CHIP_TOP + CHIP_STEP * index), CHIP_SIZE, CHIP_SIZE)
                        for p in row]
            cases = [(0, "text"), (1, "text"), (2, "text"), (3, "text"), (4, "text"), (5, "success"),
                     (6, "success"), (7, "accent_text")]
            for index, colour in cases:
                with self.subTest(chip=index):
                    self.assertLess(min(distance(p, colours[colour]) for p in icon_box(index)), 40)
            built_top = CHIP_TOP + CHIP_STEP * 5
            self.assertLess(distance(rows[built_top + 5][CHIP_LEFT + 9], colours["success"]), 6)
            ready_top = CHIP_TOP + CHIP_STEP * 3
            self.assertLess(distance(rows[ready_top + 9][CHIP_LEFT + 9], colours["text"]), 10)

    def test_icons(self):
        for rows, colours in self.each_theme():
            ink, background = colours["accent_text"], colours["background"]

            def at(icon, dx, dy):
                return rows[ICON_Y + dy][ICON_LEFT + ICON_STEP * (icon - 1) + dx]

            for icon in range(1, 15):
                with self.subTest(icon=icon):
                    box = [at(icon, dx, dy) for dx in range(-16, 17) for dy in range(-16, 17)]
                    self.assertLess(min(distance(p, ink) for p in box), 30)
            # Menu, plus, close and appearance: points on the strokes and points between them.
            cases = [(1, 0, 0, ink), (1, 0, -4, background), (6, 0, 0, ink), (6, 8, 8, background),
                     (7, 0, 0, ink), (7, 0, -8, background), (10, -6, 0, ink), (10, 6, 0, background)]
            for icon, dx, dy, colour in cases:
                with self.subTest(icon=icon, dx=dx, dy=dy):
                    self.assertLess(distance(at(icon, dx, dy), colour), 12)


if __name__ == "__main__":
    unittest.main()
