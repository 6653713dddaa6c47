"""The launcher in a real X window under Xvfb, driven by real X key events
(xdotool) as a person would: keyboard to a ready game, Build (the build kit
downloaded on the way), the progress advancing, Stop, Build again, Play, and
the game's exit. Each outcome is checked in what the stand-in engine wrote
and in pictures of the window."""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE, read_png

SHOT = os.path.join(os.environ.get("KV_BUILD", ""), "tests", "e2e", "window_shot")
# Light theme colours: the Build and play card's progress fill, and the message bubble.
PROGRESS_FILL = (91, 63, 181, 255)
BUBBLE = (23, 29, 45, 255)


def wait_for(what, check, seconds=90):
    """Polls until check() is true. Only a guard against a hang, never a measure."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise AssertionError("gave up waiting for " + what)


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


class Window:
    """Xvfb, the launcher on the demo world, and its X window."""

    def __init__(self, folder, pace="20"):
        self.folder = folder
        self.frames_file = os.path.join(folder, "frames")
        out = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"),
                              os.path.join(folder, "demo"), "--library"],
                             capture_output=True, text=True, check=True).stdout
        line = next(l for l in out.splitlines() if l.startswith("launcher arguments: "))
        self.args = line[len("launcher arguments: "):].split()
        self.library = self.args[self.args.index("--library") + 1]
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24",
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11", KV_FRAME_COUNTER=self.frames_file,
                        KV_ENGINE_PACE=pace, KV_GAME_SECONDS="2", KV_GAME_EXIT_CODE="3")
        self.env.pop("KV_LAUNCHER_ENGINE", None)
        # The GL driver leaks inside libraries it unloads before the exit, where the
        # AddressSanitizer build's leak check can name no suppression.
        self.env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        engine = '"%s" "%s"' % (sys.executable, os.path.join(SOURCE, "tools", "release", "catalog.py"))
        self.launcher = subprocess.Popen([LAUNCHER, "--theme", "light"] + self.args + ["--engine", engine],
                                         env=self.env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = None

        def found():
            out = subprocess.run(["xdotool", "search", "--name", "^Korvane$"], env=self.env,
                                 capture_output=True, text=True).stdout.split()
            self.window = out[-1] if out else None
            return self.window is not None and self.shot("first")[2][360][640] != (0, 0, 0, 255)
        wait_for("the window's first frame", found)

    def key(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--window", self.window, name], env=self.env, check=True)
            # A key goes down and up in one event burst; some frames in between let each land.
            time.sleep(0.5)

    def shot(self, name):
        path = os.path.join(self.folder, name + ".png")
        if subprocess.run([SHOT, self.window, path], env=self.env).returncode != 0:
            return 0, 0, [[(0, 0, 0, 255)] * 1280] * 720
        return read_png(path)

    def frames(self):
        """How many frames the launcher has presented."""
        text = read_text(self.frames_file).strip()
        return int(text) if text else 0

    def game_state(self, game_id):
        doc = json.loads(read_text(self.library))
        return next(g["state"] for g in doc["games"] if g["id"] == game_id)

    def log(self, name):
        return read_text(os.path.join(os.path.dirname(self.library), "logs", name))

    def close(self):
        if self.launcher.poll() is None:
            self.launcher.send_signal(signal.SIGTERM)
        try:
            out, err = self.launcher.communicate(timeout=60)
        finally:
            self.xvfb.terminate()
            self.xvfb.wait()
        return self.launcher.returncode, out, err


def pixels(picture, colour):
    return sum(row.count(colour) for row in picture[2])


def filled(picture):
    return pixels(picture, PROGRESS_FILL)


def status_bar(picture):
    return picture[2][684:]


def build_stop_build_again_and_play(test, w):
    """The whole path through a window `w` (a Window, or one with its methods)."""
    library = w.shot("library")
    # Focus starts on the first built game's tile; two to the left is Ember, ready to build.
    w.key("Left", "Left", "Return")
    wait_for("Enter on the tile to open its Details page", lambda: w.shot("details")[2] != library[2])
    corner = w.shot("details")[2][10][10]

    # Build: the kit is not there yet, so its dialog (which dims the page behind it) offers
    # the download, which Enter takes.
    w.key("Return")
    wait_for("the build kit dialog", lambda: w.shot("dialog")[2][10][10] != corner)
    w.key("Return")
    kit = os.path.join(os.path.dirname(w.library), "kit-root", "kit-installed.json")
    wait_for("the build kit to be installed", lambda: os.path.exists(kit))
    wait_for("the build to extract the disc", lambda: "extract:" in w.log("ember-build.log"))
    early = w.shot("early")
    wait_for("the build to recompile", lambda: "ppu-lift:" in w.log("ember-build.log"))
    later = w.shot("later")
    test.assertGreater(filled(early), 0, "the progress bar shows")
    test.assertGreater(filled(later), filled(early), "the progress bar advances")

    # Stop: back to the Library and in again puts the focus on the page's first control, Cancel.
    w.key("Escape", "Return", "Return")
    wait_for("the build to stop", lambda: "Stopped in the" in w.log("ember-build.log"))
    test.assertEqual(w.game_state("ember"), "ready_to_build")
    # The window shows the stop once the engine has ended and the next frame has taken it in.
    wait_for("the progress bar to go", lambda: filled(w.shot("stopped")) == 0)

    # Build again: it continues where it stopped and ends built.
    w.key("Escape", "Return", "Return")
    wait_for("the build to end", lambda: w.game_state("ember") == "built", seconds=120)
    test.assertIn("Continuing where the last build stopped", w.log("ember-build.log"))
    # The message that it is built comes once the engine has ended; the page is compared after it went.
    wait_for("the build's message", lambda: pixels(w.shot("built"), BUBBLE) > 1000)
    wait_for("the build's message to go", lambda: pixels(w.shot("built"), BUBBLE) == 0)
    built = w.shot("built")

    # Play: the page's first control is now Play; the stand-in game ends with code 3.
    w.key("Escape", "Return", "Return")
    wait_for("the game to end", lambda: "ended with 3" in w.log("ember-play.log"))
    # The message bubble says how the game ended ("... closed (exit code 3)").
    wait_for("the game's exit to show", lambda: pixels(w.shot("played"), BUBBLE) > 1000)


class RealWindow(unittest.TestCase):
    def test_build_stop_build_again_and_play_with_the_keyboard(self):
        w = Window(tempfile.mkdtemp())
        try:
            build_stop_build_again_and_play(self, w)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


    def test_a_build_shows_its_end_with_no_input_hidden_draws_nothing_and_then_the_window_rests(self):
        # The build takes longer than the build kit's message stays, whose last frames could
        # otherwise take in the build's end.
        w = Window(tempfile.mkdtemp(), pace="8")
        try:
            library = w.shot("library")
            w.key("Left", "Left", "Return")
            wait_for("Enter on the tile to open its Details page", lambda: w.shot("details")[2] != library[2])
            before = w.shot("details")
            # Build, then Download in the build kit dialog: the last input. The kit download,
            # the build that waits for it and their outcomes must reach the window by themselves.
            w.key("Return")
            wait_for("the build kit dialog", lambda: w.shot("dialog")[2][10][10] != before[2][10][10])
            w.key("Return")
            # Hidden, the window draws nothing while the build goes on; shown again, it has gone on.
            wait_for("the build to extract the disc", lambda: "extract:" in w.log("ember-build.log"))
            hidden = w.shot("hidden")
            subprocess.run(["xdotool", "windowunmap", "--sync", w.window], env=w.env, check=True)
            drawn = w.frames()
            time.sleep(1)
            self.assertEqual(w.frames(), drawn, "frames drawn in a second hidden")
            subprocess.run(["xdotool", "windowmap", "--sync", w.window], env=w.env, check=True)
            wait_for("the progress to show again", lambda: filled(w.shot("shown")) > filled(hidden))
            wait_for("the build to end", lambda: w.game_state("ember") == "built")
            wait_for("the build's message", lambda: pixels(w.shot("built"), BUBBLE) > 1000)
            wait_for("the build's message to go", lambda: pixels(w.shot("after"), BUBBLE) == 0)
            after = w.shot("after")
            # One more built game in the status bar, and the page behind it changed with it.
            self.assertNotEqual(status_bar(after), status_bar(before))
            self.assertNotEqual(after[2][64:684], before[2][64:684])
            # Nothing on screen changes any more, so nothing is drawn.
            drawn = w.frames()
            time.sleep(1)
            self.assertEqual(w.frames(), drawn, "frames drawn in a second of rest")
            self.assertGreater(drawn, 0)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
