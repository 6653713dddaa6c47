"""The add-game drawer's path line in captures, after the engine has said what
the recorded disc path holds: this game's disc gets the check mark in the
success colour, another game's disc or an empty folder the cross in the error
colour."""
import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import FakeEngine, read_png, run_launcher

SUCCESS = {"light": (0x10, 0x76, 0x45, 255), "dark": (0x8C, 0xE5, 0xAD, 255)}
ERROR = {"light": (0xB1, 0x25, 0x36, 255), "dark": (0xFF, 0xA1, 0xA8, 255)}


def answer(game, game_title, problem=""):
    return json.dumps({"kind": "disc_folder", "title_id": "KVUS30404", "title": "BRAKKUS", "version": "01.01",
                       "game": game, "game_title": game_title, "problem": problem}).encode()


class DrawerIdentifyCaptures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        # The recorded disc is the capture's own folder: it exists wherever the test runs.
        with open(os.path.join(self.folder, "library.json"), "w") as f:
            json.dump({"port_version": "0.4.3", "games": [
                {"id": "jade", "title": "Brakkus: Jade Verge", "state": "ready_to_build", "order": 1,
                 "files": {"disc": "."}}]}, f)

    def capture(self, stdout, theme):
        engine = FakeEngine(self.folder, stdout=stdout)
        out = "drawer-%s.png" % theme
        code, _, stderr = run_launcher(["--screenshot", out, "--screen", "add", "--size", "1000x700", "--theme", theme,
                                        "--library", "library.json", "--engine", engine.command()],
                                       env=engine.env, cwd=self.folder)
        self.assertEqual(code, 0, stderr)
        self.assertEqual(engine.received()[1:], ["identify", "--path", "."])
        # The drawer's half of the window, between the header and the status bar.
        return [row[500:] for row in read_png(os.path.join(self.folder, out))[2][70:660]]

    def test_the_mark_follows_what_the_engine_found(self):
        cases = [("this game", answer("jade", "Brakkus: Jade Verge"), True),
                 ("another game", answer("ember", "Brakkus: Ember Tide"), False),
                 ("no disc", answer(None, "", "This folder holds no game disc."), False)]
        for name, stdout, ok in cases:
            for theme in ("dark", "light"):
                with self.subTest(name, theme=theme):
                    rows = self.capture(stdout, theme)
                    pixels = {p for row in rows for p in row}
                    self.assertEqual(SUCCESS[theme] in pixels, ok)
                    self.assertEqual(ERROR[theme] in pixels, not ok)


if __name__ == "__main__":
    unittest.main()
