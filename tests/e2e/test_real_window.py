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
# The screen is this much larger than the window in each direction.
SCREEN_MARGIN = (160, 120)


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

    def __init__(self, folder, pace="20", size=(1280, 720), theme="light", games=None, extra=()):
        """`games` replaces the demo library's games; `extra` are more launcher arguments."""
        self.folder = folder
        self.frames_file = os.path.join(folder, "frames")
        out = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"),
                              os.path.join(folder, "demo"), "--library"],
                             capture_output=True, text=True, check=True).stdout
        line = next(l for l in out.splitlines() if l.startswith("launcher arguments: "))
        self.args = line[len("launcher arguments: "):].split()
        self.library = self.args[self.args.index("--library") + 1]
        if games is not None:
            with open(self.library, encoding="utf-8") as f:
                doc = json.load(f)
            doc["games"] = games
            with open(self.library, "w", encoding="utf-8") as f:
                json.dump(doc, f)
        read, write = os.pipe()
        self.size = size
        # A screen with room for the window and a caption: a window as large as
        # the screen would be made smaller to fit.
        screen = (size[0] + SCREEN_MARGIN[0], size[1] + SCREEN_MARGIN[1])
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % screen,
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
        self.launcher = subprocess.Popen([LAUNCHER, "--theme", theme, "--size", "%dx%d" % size] + self.args
                                         + ["--engine", engine] + list(extra),
                                         env=self.env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = None

        def found():
            out = subprocess.run(["xdotool", "search", "--name", "^Korvane$"], env=self.env,
                                 capture_output=True, text=True).stdout.split()
            self.window = out[-1] if out else None
            if self.window is None:
                return False
            picture = self.shot("first")[2]
            return picture[len(picture) // 2][len(picture[0]) // 2] != (0, 0, 0, 255)
        wait_for("the window's first frame", found)

    def key(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--window", self.window, name], env=self.env, check=True)
            # A key goes down and up in one event burst; some frames in between let each land.
            time.sleep(0.5)

    def shot(self, name):
        path = os.path.join(self.folder, name + ".png")
        if subprocess.run([SHOT, self.window, path], env=self.env).returncode != 0:
            return 0, 0, [[(0, 0, 0, 255)] * self.size[0]] * self.size[1]
        return read_png(path)

    def settled_shot(self, name):
        """A picture of the window once two in a row are the same: the last key's frames have landed."""
        last = [self.shot(name)]

        def still():
            now = self.shot(name)
            same = now[2] == last[0][2]
            last[0] = now
            return same
        wait_for("the window to settle", still)
        return last[0]

    def frames(self):
        """How many frames the launcher has presented."""
        text = read_text(self.frames_file).strip()
        return int(text) if text else 0

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"],
                       env=self.env, check=True)
        time.sleep(0.5)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--window", self.window, text], env=self.env, check=True)
        time.sleep(0.5)

    def find(self, colour, rows=None):
        """The box (x0, y0, x1, y1) around the pixels of colour "RRGGBB" (within rows), or None."""
        extra = [str(r) for r in rows] if rows else []
        out = subprocess.run([SHOT, self.window, "--find", colour] + extra, env=self.env,
                             capture_output=True, text=True).stdout.split()
        return tuple(int(v) for v in out) if len(out) == 4 else None

    def locations(self):
        return json.loads(read_text(self.library)).get("locations", {})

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


def reading_order(a, b):
    """Whether box b comes after box a as a page is read: a row lower, or on the same row further right."""
    return b[1] > a[3] - 6 or (abs(b[1] - a[1]) <= 6 and b[0] > a[0])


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
            # A frame already under way when the window went may still be presented.
            time.sleep(0.3)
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


def mapped(w):
    """Whether the launcher's window is shown (mapped and viewable)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Korvane$"], env=w.env,
                         capture_output=True, text=True).stdout.split()
    return w.window in out


def start_a_build(w):
    """Ember's Details page, Build, the kit downloaded on the way, and the build under way."""
    library = w.shot("library")
    w.key("Left", "Left", "Return")
    wait_for("Enter on the tile to open its Details page", lambda: w.shot("details")[2] != library[2])
    corner = w.shot("details")[2][10][10]
    w.key("Return")
    wait_for("the build kit dialog", lambda: w.shot("dialog")[2][10][10] != corner)
    w.key("Return")
    wait_for("the build to extract the disc", lambda: "extract:" in w.log("ember-build.log"))
    return w.shot("building")


def ask_to_close(w, before):
    """Closes the window as its close button does; the question dims the page."""
    subprocess.run([SHOT, w.window, "--close"], env=w.env, check=True)
    wait_for("the question", lambda: w.shot("question")[2][10][10] != before[2][10][10])


class CloseDuringABuild(unittest.TestCase):
    def test_stop_and_quit_stops_the_build_and_ends_the_launcher(self):
        w = Window(tempfile.mkdtemp())
        try:
            ask_to_close(w, start_a_build(w))
            # The question's first choice has the focus: Stop and quit.
            w.key("Return")
            wait_for("the launcher to quit", lambda: w.launcher.poll() is not None)
            self.assertIn("Stopped in the", w.log("ember-build.log"))
            self.assertEqual(w.game_state("ember"), "ready_to_build")
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)

    def test_let_it_finish_hides_the_window_and_a_second_start_brings_it_back(self):
        w = Window(tempfile.mkdtemp())
        try:
            building = start_a_build(w)
            ask_to_close(w, building)
            # Tab to the second choice: let it finish in the background.
            w.key("Tab", "Return")
            wait_for("the window to go", lambda: not mapped(w))
            self.assertIsNone(w.launcher.poll())
            # A second start on the same library brings the window back and exits.
            engine = '"%s" "%s"' % (sys.executable, os.path.join(SOURCE, "tools", "release", "catalog.py"))
            second = subprocess.run([LAUNCHER] + w.args + ["--engine", engine], env=w.env, capture_output=True,
                                    text=True, timeout=60)
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertIn("it was brought forward", second.stderr)
            wait_for("the window to come back", lambda: mapped(w))
            # Keep the window open: the third choice leaves the build going.
            ask_to_close(w, w.shot("back"))
            w.key("Tab", "Tab", "Return")
            time.sleep(1)
            self.assertIsNone(w.launcher.poll())
            self.assertTrue(mapped(w))
            wait_for("the build to end", lambda: w.game_state("ember") == "built", seconds=120)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


# Dark theme: the focus ring, and the fill of a primary button.
RING = "CAB8FF"
PRIMARY = "5B3FB5"


class Keyboard(unittest.TestCase):
    def test_settings_tab_order_each_remove_and_escape_in_a_text_field(self):
        # Tall enough for the whole Settings page, so the ring's place is its place on the page.
        w = Window(tempfile.mkdtemp(), size=(1280, 4400), theme="dark")
        try:
            # F10 opens the menu on Library; two down is Settings. The kit check that runs at start
            # draws its status in the ring's colour: the ring alone is one control high.
            w.key("F10", "Down", "Down", "Return")
            wait_for("the Settings page with the ring alone", lambda: (w.find(RING) or (0, 0, 0, 999))[3] < 300)
            first = w.find(RING)
            stops = [first]
            for _ in range(200):
                w.key("Tab")
                box = w.find(RING)
                self.assertIsNotNone(box, "a Tab left the ring nowhere, after %s" % (stops,))
                if box[1] < 64:
                    break  # round to the header's buttons
                stops.append(box)
            for a, b in zip(stops, stops[1:]):
                self.assertTrue(reading_order(a, b), "Tab went from %s back to %s" % (a, b))
            # The last control before the header's is the page's lowest: the controller test's Start.
            self.assertEqual(stops[-1][1], max(b[1] for b in stops), stops)
            self.assertGreater(stops[-1][1], 3000, stops)

            # The three folder lists come one after another; in the demo world each holds one folder, so
            # their stops run Remove, the wider add button, Remove, add button, Remove, add button.
            width = [b[2] - b[0] for b in stops]
            first_remove = next(i for i in range(len(stops) - 5)
                                if width[i] == width[i + 2] == width[i + 4]
                                and all(width[i + k + 1] > width[i + k] + 20 for k in (0, 2, 4)))
            removes = stops[first_remove:first_remove + 6:2]
            lists = ["library_folders", "excluded", "rpcs3_folders"]
            before = w.locations()
            # From the bottom up, so that no click moves the rows above.
            for name, box in reversed(list(zip(lists, removes))):
                w.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
                wait_for("the click to remove the folder of " + name, lambda: w.locations().get(name) == [])
                for other in lists[:lists.index(name)]:
                    self.assertEqual(w.locations()[other], before[other], "a click on one Remove changed another list")

            # Escape while editing a text field ends the edit; only a second one leaves the page.
            header = (0, 63)
            self.assertIsNone(w.find(PRIMARY, header), "the Settings page's header has no Add button")
            # The online section's text fields are the page's widest stops.
            field = next(b for b in stops if b[2] - b[0] > 200)
            w.click((field[0] + field[2]) // 2, (field[1] + field[3]) // 2)
            w.type("north")
            w.key("Escape")
            self.assertIsNone(w.find(PRIMARY, header), "Escape in a text field left the page")
            w.key("Escape")
            wait_for("the second Escape to go back to the Library", lambda: w.find(PRIMARY, header) is not None)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)

    def test_f10_and_escape_with_the_drawer_open(self):
        w = Window(tempfile.mkdtemp())
        try:
            # One left of the first built game is Flint, of the wrong version: its first control opens the
            # drawer to locate the update. The drawer's Close has the focus; Tab goes on to the disc field.
            w.key("Left", "Return")
            details = w.shot("details")
            w.key("Return")
            wait_for("the drawer", lambda: w.shot("drawer")[2] != details[2])
            w.key("Tab")
            w.type("/typed/disc")
            w.key("Escape")
            typed = w.settled_shot("typed")
            self.assertNotEqual(typed[2], details[2], "Escape in the path field closed the drawer")
            w.key("F10")
            # (assertEqual would spend minutes on a diff of two pictures)
            self.assertTrue(w.settled_shot("f10")[2] == typed[2], "F10 changed the window while the drawer was open")
            w.key("Escape")
            wait_for("Escape to close the drawer", lambda: w.shot("closed")[2] != typed[2])
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
