import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import read_png, run_launcher

ACCENT = (0x5B, 0x3F, 0xB5, 255)


def reddish(pixel):
    """Only the error text is red in the dialog (its exact colour is blended at the glyph edges)."""
    r, g, b = pixel[:3]
    return r - g > 60 and r - b > 50


def accent_runs(row):
    """(start, length) of each run of accent pixels in a row."""
    runs, start = [], None
    for x, pixel in enumerate(row + [None]):
        if pixel == ACCENT and start is None:
            start = x
        elif pixel != ACCENT and start is not None:
            runs.append((start, x - start))
            start = None
    return runs


class KitDialogCaptures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.library = os.path.join(self.folder, "library.json")
        with open(self.library, "w") as f:
            json.dump({"port_version": "0.4.3", "games": [{"id": "ember", "state": "ready_to_build", "order": 1}]}, f)

    def capture(self, theme, *args):
        out = os.path.join(self.folder, "kit-%s.png" % theme)
        code, _, stderr = run_launcher(["--screenshot", out, "--screen", "kit", "--size", "800x640", "--theme", theme,
                                        "--library", self.library, "--kit-url", "https://releases.example/kit.zip"]
                                       + list(args))
        self.assertEqual(code, 0, stderr)
        return read_png(out)[2]

    def test_a_download_at_95_percent_fills_95_percent_of_its_bar(self):
        for theme in ("dark", "light"):
            with self.subTest(theme=theme):
                rows = self.capture(theme, "--progress", "0.95")
                # The dialog's bar is its content width (640 - 48) wide: the longest accent run of a row.
                bars = [max((run for run in accent_runs(row)), key=lambda r: r[1], default=(0, 0)) for row in rows]
                fill = max(bars, key=lambda r: r[1])
                self.assertAlmostEqual(fill[1] / 592.0, 0.95, delta=0.01)
                # The dialog is 640 wide and centred; its content starts 24 in.
                self.assertEqual(fill[0], (800 - 640) // 2 + 24)
                self.assertFalse(any(reddish(p) for row in rows for p in row))

    def test_a_failed_download_shows_its_reason_in_the_error_colour(self):
        replay = os.path.join(self.folder, "kit-failed.txt")
        with open(replay, "w") as f:
            f.write("PROGRESS name=download pct=80.0\nREASON The downloaded kit does not match.\nRESULT ok=0 step=verify\n")
        for theme in ("dark", "light"):
            with self.subTest(theme=theme):
                rows = self.capture(theme, "--replay", replay)
                self.assertTrue(any(reddish(p) for row in rows for p in row))
                # No bar while nothing downloads; the main button is the accent block.
                self.assertFalse(any(run[1] > 300 for row in rows for run in accent_runs(row)))
                self.assertTrue(any(run[1] > 80 for row in rows for run in accent_runs(row)))


if __name__ == "__main__":
    unittest.main()
