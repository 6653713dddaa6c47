import os
import shutil
import tempfile
import unittest

from tests.cli.launcher_run import LAUNCHER, WINE, as_launcher_sees_it, run_launcher

USAGE = ("usage: launcher [--play ID] [--library FILE] [--engine \"CMD\"] [--data DIR] [--shared-dir DIR] "
         "[--kit-root DIR] [--kit-url URL] [--release-api URL] [--symbols-url URL] [--kit-allow-local] "
         "[--screenshot OUT.png --screen library|details|add|settings|locations|files|about|sidebar|kit "
         "[--kit-state S] [--select ID] [--size WxH] [--progress F] [--replay FILE] [--live SECONDS] "
         "[--scroll PX] [--keys up,down,left,right,enter,esc,tab,f10,...]] [--theme system|light|dark] "
         "[--language system|CODE]\n")


class CommandLineErrors(unittest.TestCase):
    def test_each_error_has_its_message_and_exit_code(self):
        out = os.path.join(tempfile.mkdtemp(), "x.png")
        cases = [
            (["--screen"], "--screen: give a value\n"),
            (["--play"], "--play: give one game ID\n"),
            (["--play", "ember", "--play", "jade"], "--play: give one game ID\n"),
            (["--play", "-ember"], "--play: give one game ID\n"),
            (["--colour", "red"], USAGE),
            (["--colour"], "--colour: give a value\n"),
            (["--library", "--theme", "dark"], "--library: give a value\n"),
            (["--library", ""], "--library: give a value\n"),
            (["--theme", "Dark"], "--theme: system, light or dark\n"),
            (["--language", "de_DE"], "--language: system, en, de, fr, es, pt_BR, ru, pl, ja, zh_CN, ko or pseudo\n"),
            (["--theme", "dark", "--kit-allow-local", "--size"], "--size: give a value\n"),
            (["--screenshot", out, "--keys", "up,,Enter"], "--keys: unknown key Enter\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, stdout, stderr = run_launcher(args)
                self.assertEqual(stderr, message)
                self.assertEqual(code, 91)
                self.assertEqual(stdout, "")
        self.assertFalse(os.path.exists(out))


class StartupFailures(unittest.TestCase):
    def test_missing_fonts_end_the_start_with_their_folder(self):
        folder = tempfile.mkdtemp()
        out = os.path.join(folder, "x.png")
        code, stdout, stderr = run_launcher(["--screenshot", out, "--fonts", folder])
        self.assertEqual(code, 90)
        self.assertTrue(stderr.endswith("launcher: A font file is missing or unreadable in " + folder + ".\n"),
                        stderr)
        self.assertIn("launcher: cannot load font " + folder + "/RussoOne-Regular.ttf\n", stderr)
        self.assertFalse(os.path.exists(out))

    def test_a_relative_fonts_folder_is_named_in_full(self):
        folder = tempfile.mkdtemp()
        # A program without fonts beside it looks in "fonts" of the current folder.
        alone = os.path.join(folder, "alone", os.path.basename(LAUNCHER))
        os.makedirs(os.path.dirname(alone))
        shutil.copy(LAUNCHER, alone)
        separator = "\\" if WINE else "/"
        for args, launcher, shown in [(["--fonts", "my fonts"], None, "my fonts"), ([], alone, "fonts")]:
            with self.subTest(args=args):
                code, _, stderr = run_launcher(["--screenshot", "x.png"] + args, cwd=folder, launcher=launcher)
                self.assertEqual(code, 90)
                self.assertIn("launcher: A font file is missing or unreadable in " +
                              as_launcher_sees_it(folder) + separator + shown + ".\n", stderr)

    def test_one_unreadable_font_is_enough_to_fail(self):
        folder = tempfile.mkdtemp()
        fonts = os.path.join(os.path.dirname(os.environ["KV_LAUNCHER"]), "fonts")
        for name in os.listdir(fonts):
            with open(os.path.join(fonts, name), "rb") as src, open(os.path.join(folder, name), "wb") as dst:
                dst.write(src.read())
        with open(os.path.join(folder, "AdwaitaMono-Regular.ttf"), "wb") as broken:
            broken.write(b"not a font at all")
        code, _, stderr = run_launcher(["--screenshot", os.path.join(folder, "x.png"), "--fonts", folder])
        self.assertEqual(code, 90)
        self.assertIn("launcher: cannot load font " + folder + "/AdwaitaMono-Regular.ttf\n", stderr)
        self.assertNotIn("AdwaitaSans-Bold.ttf", stderr)

    def test_a_failed_save_is_reported(self):
        code, stdout, stderr = run_launcher(["--screenshot", "/nonexistent-folder/x.png"])
        self.assertEqual(code, 90)
        self.assertTrue(stderr.startswith("screenshot failed: "), stderr)
        self.assertEqual(stdout, "")


if __name__ == "__main__":
    unittest.main()
