"""Pixel checks of the window frame: its 1-pixel border lines are one whole
pixel row across the window, at any interface size, in both themes. The
pictures are kept under the build folder for people to look at."""
import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import read_png, run_launcher

BORDER = {"light": (0xB9, 0xB3, 0xD6, 255), "dark": (0x3B, 0x46, 0x68, 255)}
GAMES = [
    {"id": "ember", "title": "Brakkus: Ember Road", "state": "built", "order": 1, "playability": "playable"},
    {"id": "flint", "title": "Brakkus: Flint Hollow", "state": "ready_to_build", "order": 2},
]


class FrameLines(unittest.TestCase):
    def test_header_status_bar_and_card_lines_fill_single_rows(self):
        folder = tempfile.mkdtemp()
        artifacts = os.path.join(os.environ.get("KV_BUILD", folder), "artifacts", "ui")
        os.makedirs(artifacts, exist_ok=True)
        # 0.85 puts the header's bottom line at 53.4 and the status bar's top at 689.4.
        for size, factor in (("normal", 1.0), ("small", 0.85)):
            library = os.path.join(folder, "library-%s.json" % size)
            with open(library, "w") as f:
                json.dump({"port_version": "0.4.3", "prefs": {"interface_size": size}, "games": GAMES}, f)
            for theme, border in BORDER.items():
                with self.subTest(size=size, theme=theme):
                    out = os.path.join(artifacts, "frame-about-%s-%s.png" % (size, theme))
                    code, _, stderr = run_launcher(["--screenshot", out, "--library", library, "--theme", theme,
                                                    "--screen", "about"])
                    self.assertEqual(code, 0, stderr)
                    width, height, rows = read_png(out)
                    header = int(64 * factor - 1)
                    status = int(height - 36 * factor)
                    for x in (5, width // 4, width // 2 + 7, width - 5):
                        column = [y for y in range(height) if rows[y][x] == border]
                        self.assertEqual([y for y in column if abs(y - header) < 6], [header], x)
                        self.assertEqual([y for y in column if abs(y - status) < 6], [status], x)
                    # The credits card's separators, well inside the card.
                    x = width // 2
                    lines = [y for y in range(100, height - 100) if rows[y][x] == border]
                    self.assertGreaterEqual(len(lines), 5)
                    for y in lines:
                        self.assertNotEqual(rows[y + 1][x], border, "two rows at %d" % y)


if __name__ == "__main__":
    unittest.main()
