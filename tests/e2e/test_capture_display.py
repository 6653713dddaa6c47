"""A capture draws the same pixels with a display as without one, whatever the
real mouse does: here it rests over the header's button while the capture runs
on a private Xvfb."""
import os
import subprocess
import tempfile
import unittest

from tests.cli.launcher_run import SOURCE, read_png, run_launcher

SIZE = (800, 500)


class CaptureWithADisplay(unittest.TestCase):
    def test_a_capture_on_a_display_under_the_mouse_matches_one_without(self):
        folder = tempfile.mkdtemp()
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SIZE,
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            display = ":" + f.readline().strip()
        try:
            shown = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
            # Its GL driver leaks inside libraries it unloads before the exit, where the
            # AddressSanitizer build's leak check can name no suppression.
            shown["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
            # The window fills the screen, so the pointer is over "Add game files" wherever it lands.
            subprocess.run(["xdotool", "mousemove", str(SIZE[0] - 80), "22"], env=shown, check=True)
            pictures = {}
            for name, env in (("display", shown), ("none", {"SDL_VIDEODRIVER": "dummy"})):
                out = os.path.join(folder, name + ".png")
                code, stdout, stderr = run_launcher(
                    ["--screenshot", out, "--size", "%dx%d" % SIZE, "--theme", "light",
                     "--library", os.path.join(SOURCE, "demo", "library.json")], env=env)
                self.assertEqual(code, 0, stderr)
                pictures[name] = read_png(out)
        finally:
            xvfb.terminate()
            xvfb.wait()
        display_rows, none_rows = pictures["display"][2], pictures["none"][2]
        self.assertEqual(pictures["display"][:2], SIZE)
        differing = sum(a != b for row_a, row_b in zip(display_rows, none_rows) for a, b in zip(row_a, row_b))
        self.assertEqual(differing, 0, "pixels that differ between the two captures")


if __name__ == "__main__":
    unittest.main()
