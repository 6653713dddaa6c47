"""Keyboard navigation as the capture mode's --keys press it and its nav line reports it."""
import json
import os
import re
import tempfile
import unittest

from tests.cli.launcher_run import read_png, run_launcher

GAMES = [
    {"id": "ember", "title": "Brakkus: Ember Road", "state": "ready_to_build", "order": 1},
    {"id": "jade", "title": "Brakkus: Jade Spire", "state": "built", "order": 2},
    {"id": "opal", "title": "Brakkus: Opal Shore", "state": "built", "order": 3},
    {"id": "flint", "title": "Brakkus: Flint Hollow", "state": "not_ported", "order": 4},
    {"id": "garnet", "title": "Brakkus: Garnet Tide", "state": "wrong_version", "order": 5},
    {"id": "slate", "title": "Brakkus: Slate Hills", "state": "other", "order": 6},
]


class Navigation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.library = os.path.join(cls.folder, "library.json")
        with open(cls.library, "w") as f:
            json.dump({"port_version": "0.4.3", "prefs": {}, "games": GAMES}, f)

    def nav(self, keys, *args):
        out = os.path.join(self.folder, "nav.png")
        code, stdout, stderr = run_launcher(["--screenshot", out, "--library", self.library, "--keys", keys]
                                            + list(args))
        self.assertEqual(code, 0, stderr)
        line = stdout.splitlines()[0]
        m = re.fullmatch(r"nav: screen=(.*) sidebar_page=0 collapsed=0 focus=(.*) selected=(.*)", line)
        self.assertIsNotNone(m, line)
        return m.groups()

    def test_the_keys_land_where_they_should(self):
        # 1280 wide: four tiles a row, jade (the first built game) selected at start.
        cases = [
            # Back on the Library keeps the page and puts the focus on the selected tile.
            ("esc", [], ("Library", "tile jade", "jade")),
            ("esc", ["--select", "garnet"], ("Library", "tile garnet", "garnet")),
            # Arrows move across the tiles and the selection follows.
            ("right", [], ("Library", "tile opal", "opal")),
            ("left", [], ("Library", "tile ember", "ember")),
            ("down", [], ("Library", "tile slate", "slate")),
            ("right,right", [], ("Library", "tile flint", "flint")),
            # The About page has no control of its own: the back button takes the focus.
            ("f10,up,enter", [], ("About", "Library", "jade")),
            ("f10,down,down,down,enter", [], ("About", "Library", "jade")),
            # Escape first closes the menu, and only the second one goes back.
            ("f10,esc", ["--screen", "about"], ("About", "Library", "jade")),
            ("f10,esc,esc", ["--screen", "about"], ("Library", "tile jade", "jade")),
            ("esc", ["--screen", "about"], ("Library", "tile jade", "jade")),
        ]
        for keys, args, expected in cases:
            with self.subTest(keys=keys, args=args):
                self.assertEqual(self.nav(keys, *args), expected)

    def test_no_key_reaches_the_page_behind_the_drawer(self):
        drawer = ["--screen", "add", "--select", "jade"]
        # The drawer's Close has the focus; arrows stay in the drawer.
        self.assertEqual(self.nav("left", *drawer), ("Library", "Close", "jade"))
        self.assertEqual(self.nav("down,up,right", *drawer), ("Library", "Close", "jade"))
        # Enter presses Close; the second one reaches no tile and starts nothing.
        screen, _, selected = self.nav("enter,enter", *drawer)
        self.assertEqual((screen, selected), ("Library", "jade"))

    def test_at_start_the_ring_is_around_the_selected_tile(self):
        # Tiles start 24 px in, (1280 - 48 - 3 * 16) / 4 = 296 px wide; the
        # ring stands 3 px outside a tile. Below the filter, the columns just
        # left of the first two tiles hold only the ring, if any.
        columns = {"ember": 21, "jade": 24 + 296 + 16 - 3}
        for selected in columns:
            with self.subTest(selected=selected):
                out = os.path.join(self.folder, "ring-%s.png" % selected)
                code, _, stderr = run_launcher(["--screenshot", out, "--library", self.library, "--theme", "dark",
                                                "--select", selected])
                self.assertEqual(code, 0, stderr)
                _, _, rows = read_png(out)
                background = rows[400][2]
                for game, x in columns.items():
                    ringed = any(rows[y][x] != background for y in range(215, 660))
                    self.assertEqual(ringed, game == selected, game)


if __name__ == "__main__":
    unittest.main()
