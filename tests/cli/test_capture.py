import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import read_png, run_launcher

BACKGROUND = {"light": (0xF2, 0xF0, 0xFA, 255), "dark": (0x0C, 0x10, 0x1A, 255)}
BAR = {"light": (0xE9, 0xE6, 0xF6, 255), "dark": (0x0F, 0x14, 0x24, 255)}


def write_library(folder, games, prefs=None):
    path = os.path.join(folder, "library.json")
    with open(path, "w") as f:
        json.dump({"port_version": "0.4.3", "prefs": prefs or {}, "games": games}, f)
    return path


class Capture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def test_writes_a_png_of_the_size_in_the_theme_colours(self):
        for driver in ("dummy", "offscreen"):
            for theme in BACKGROUND:
                with self.subTest(driver=driver, theme=theme):
                    out = os.path.join(self.folder, "%s-%s.png" % (driver, theme))
                    code, stdout, stderr = run_launcher(
                        ["--screenshot", out, "--size", "320x240", "--theme", theme,
                         "--library", os.path.join(self.folder, "none.json")],
                        env={"SDL_VIDEODRIVER": driver})
                    self.assertEqual(code, 0, stderr)
                    self.assertEqual(stdout, "wrote %s (320x240)\n" % out)
                    width, height, rows = read_png(out)
                    self.assertEqual((width, height), (320, 240))
                    # The header, the page's empty margin and the status bar.
                    self.assertEqual([rows[4][2], rows[120][2], rows[236][2]],
                                     [BAR[theme], BACKGROUND[theme], BAR[theme]])

    def test_theme_comes_from_the_library_unless_given(self):
        cases = [({"theme": "dark"}, [], "dark"), ({"theme": "Dark"}, [], "light"),
                 ({"theme": "light"}, ["--theme", "dark"], "dark")]
        for prefs, extra, expected in cases:
            with self.subTest(prefs=prefs, extra=extra):
                library = write_library(self.folder, [], prefs)
                out = os.path.join(self.folder, "t.png")
                # A system theme reads as light where no desktop reports one.
                code, _, stderr = run_launcher(["--screenshot", out, "--size", "320x240", "--library", library]
                                               + extra)
                self.assertEqual(code, 0, stderr)
                self.assertEqual(read_png(out)[2][120][2], BACKGROUND[expected])

    def test_nav_line_names_screen_and_selection(self):
        library = write_library(self.folder, [
            {"id": "ember", "state": "ready_to_build", "order": 1},
            {"id": "jade", "state": "built", "order": 2},
            {"id": "opal", "state": "built", "order": 3},
        ])
        cases = [
            (["--screen", "about"], "About", "jade"),
            (["--screen", "locations", "--select", "opal"], "Settings", "opal"),
            (["--screen", "sidebar", "--select", "nobody"], "Navigation", "jade"),
            (["--screen", "add"], "Library", "ember"),
            (["--screen", "add", "--select", "opal"], "Library", "opal"),
            (["--screen", "elsewhere"], "Library", "jade"),
        ]
        for args, screen, selected in cases:
            for size, collapsed in (("600x400", 0), ("599x400", 1)):
                with self.subTest(args=args, size=size):
                    out = os.path.join(self.folder, "n.png")
                    # F10 opens the menu over the page and leaves the selection alone.
                    code, stdout, stderr = run_launcher(
                        ["--screenshot", out, "--size", size, "--library", library, "--keys", "f10"] + args)
                    self.assertEqual(code, 0, stderr)
                    lines = stdout.splitlines()
                    self.assertEqual(len(lines), 2, stdout)
                    self.assertTrue(lines[0].startswith("nav: screen=%s sidebar_page=%d collapsed=%d focus="
                                                        % (screen, screen == "Navigation", collapsed)), lines[0])
                    self.assertTrue(lines[0].endswith(" selected=" + selected), lines[0])
                    self.assertEqual(lines[1], "wrote %s (%s)" % (out, size))

    def test_key_list_of_only_commas_prints_no_nav_line(self):
        out = os.path.join(self.folder, "k.png")
        code, stdout, _ = run_launcher(["--screenshot", out, "--size", "8x8", "--keys", ",,"])
        self.assertEqual(code, 0)
        self.assertEqual(stdout, "wrote %s (8x8)\n" % out)

    def test_runs_from_another_folder_with_fonts_beside_itself(self):
        out = os.path.join(self.folder, "elsewhere.png")
        code, _, stderr = run_launcher(["--screenshot", out, "--size", "8x8"], cwd=self.folder)
        self.assertEqual(code, 0, stderr)
        self.assertTrue(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
