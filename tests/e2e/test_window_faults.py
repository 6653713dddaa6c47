"""Faults a real window showed, repeated as a person met them under Xvfb with
xdotool: finding a game by typing its title, a burst of typing, the build kit
dialog left open and at the smallest window, and a start failure under a long
path."""
import json
import os
import subprocess
import tempfile
import time
import unittest

from tests.e2e.test_real_window import Window, pixels, read_text, wait_for

# Dark theme: a primary button's fill, and that of a focused one, the modal's background,
# the error text and the page's background.
PRIMARY = "5B3FB5"
FOCUSED_PRIMARY = "4F36A0"
MODAL = "141A2A"
ERROR = "FFA1A8"
BACKGROUND = (0x0C, 0x10, 0x1A, 255)
HEADER = (0, 63)
# The left edges of the Library's four columns of tiles at 1280 wide; the focus ring (in
# each game's own accent) runs 2 pixels outside a tile.
TILE_LEFT = (24, 336, 648, 960)


def focused_tile(w):
    """(column, top) of the tile whose focus ring shows, or None."""
    picture = w.shot("ring")[2]
    for column, left in enumerate(TILE_LEFT):
        run = 0
        for y in range(64, len(picture) - 36):
            run = run + 1 if picture[y][left - 2] != BACKGROUND else 0
            if run > 60:
                return column, y - run
    return None


def settled(w):
    """The window once it has stopped drawing: the same frame count twice, a second apart."""
    last = [-1]

    def still():
        now = w.frames()
        same = now == last[0]
        last[0] = now
        time.sleep(1)
        return same and w.frames() == now
    wait_for("the window to rest", still)


# Light theme: the success text.
GREEN = (0x10, 0x76, 0x45, 255)


def type_keys(w, *texts):
    for text in texts:
        subprocess.run(["xdotool", "type", "--window", w.window, text], env=w.env, check=True,
                       stderr=subprocess.DEVNULL)
        time.sleep(0.5)


def drawer_takes_a_pasted_path(test, w, disc):
    """`w` in the light theme on the demo world; `disc` is Flint Ledger's disc folder as its platform writes it."""
    # One left of the first built game is Flint, whose first control opens the drawer; Tab goes
    # from its Close to the disc field.
    w.key("Left", "Return")
    details = w.shot("details")
    w.key("Return")
    wait_for("the drawer", lambda: w.shot("drawer")[2] != details[2])
    # (Tabbing into a field, or Enter on it, selects its text, which typing replaces.)
    w.key("Tab")
    type_keys(w, "nowhere")
    wait_for("a path that is not there to be refused", lambda: pixels(w.shot("refused"), GREEN) == 0)
    # Escape gives the field back its text; then, as "Copy as path" gives it, and a space after it.
    w.key("Escape", "Return")
    type_keys(w, '"%s" ' % disc)
    wait_for("the pasted path to be found", lambda: pixels(w.shot("found"), GREEN) > 0)
    w.key("Return")
    wait_for("the field to end its editing still found", lambda: pixels(w.shot("done"), GREEN) > 0)


def flint_disc(library):
    doc = json.loads(read_text(library))
    return next(g for g in doc["games"] if g["id"] == "flint")["files"]["disc"]


def start_failure_within_its_column(test, w):
    """`w` in the dark theme, started without a library file and with an engine that cannot start."""
    wait_for("the start failure", lambda: w.find(ERROR) is not None)
    settled(w)
    red = w.find(ERROR)
    # Centred under the message, no wider than its column (560 at this scale), on two lines at least.
    middle = w.size[0] / 2
    test.assertGreaterEqual(red[0], middle - 280 - 2, red)
    test.assertLessEqual(red[2], middle + 280 + 2, red)
    test.assertGreater(red[3] - red[1], 20, red)


def chapters(*numbers):
    """Games titled "Brakkus Chapter NNNN", ready to build, in this order."""
    return [{"id": "c%04d" % n, "title": "Brakkus Chapter %04d" % n, "order": i + 1, "state": "ready_to_build",
             "supported": True, "files": {}} for i, n in enumerate(numbers)]


class TypeToFind(unittest.TestCase):
    def test_typing_a_title_with_spaces_finds_it_and_presses_nothing_until_the_find_ends(self):
        w = Window(tempfile.mkdtemp(), theme="dark")
        try:
            start = focused_tile(w)
            self.assertEqual(start[0], 2, "the first built game, Garnet Crown, has the focus")
            # Jade Verge is the first row's last tile; a Space of the find must press nothing.
            w.type("jade verge")
            settled(w)
            self.assertIsNotNone(w.find(PRIMARY, HEADER), "a key of the find left the Library")
            self.assertEqual(focused_tile(w), (3, start[1]), "the find did not move on to Jade Verge")
            # Once the find has ended, Space presses the found tile: its Details page has no Add button.
            w.key("space")
            wait_for("Space to open the Details page", lambda: w.find(PRIMARY, HEADER) is None)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)

    def test_a_burst_of_typing_is_all_taken_before_the_window_rests(self):
        # The last key decides: "brakkus chapter 099" already finds 0990; only the final 9 finds 0999.
        w = Window(tempfile.mkdtemp(), theme="dark", games=chapters(990, 999))
        try:
            self.assertEqual(focused_tile(w)[0], 0)
            # Twenty keys, 10 ms apart.
            subprocess.run(["xdotool", "type", "--delay", "10", "--window", w.window, "brakkus chapter 0999"],
                           env=w.env, check=True)
            settled(w)
            self.assertEqual(focused_tile(w)[0], 1, "the last keys of the burst were not taken")
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


class KitDialog(unittest.TestCase):
    def test_left_open_it_rests_and_in_the_smallest_window_its_title_and_buttons_are_in_view(self):
        # From the first built game to Ember, ready to build: two to the left in four columns, two
        # up in the smallest window's one.
        for size, keys in (((1280, 720), ("Left", "Left")), ((560, 420), ("Up", "Up"))):
            with self.subTest(size=size):
                w = Window(tempfile.mkdtemp(), theme="dark", size=size)
                try:
                    # Build, the first control of its Details page, opens the dialog.
                    w.key(*keys, "Return")
                    wait_for("the Details page", lambda: w.find(PRIMARY, HEADER) is None)
                    w.key("Return")
                    wait_for("the build kit dialog", lambda: w.find(MODAL) is not None)
                    settled(w)
                    dialog = w.find(MODAL)
                    # The whole dialog is on the window with a margin, its main button inside it.
                    self.assertGreater(dialog[1], 0, dialog)
                    self.assertLess(dialog[3], size[1] - 1, dialog)
                    download = w.find(FOCUSED_PRIMARY)
                    self.assertIsNotNone(download)
                    self.assertGreater(download[1], dialog[1])
                    self.assertLess(download[3], dialog[3])
                finally:
                    code, out, err = w.close()
                self.assertEqual(code, 0, err)


class Drawer(unittest.TestCase):
    def test_a_pasted_path_in_quotes_with_a_space_after_it_is_found(self):
        w = Window(tempfile.mkdtemp())
        try:
            drawer_takes_a_pasted_path(self, w, flint_disc(w.library))
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


class StartFailure(unittest.TestCase):
    def test_under_a_long_path_the_reason_shows_wrapped_within_the_column(self):
        folder = tempfile.mkdtemp()
        engine = os.path.join(folder, "LongFolderName" * 12, "python", "python3")
        # No library file: the first scan starts at once, and its engine cannot be started.
        w = Window(folder, theme="dark", extra=["--library", os.path.join(folder, "none", "library.json"),
                                                "--engine", engine])
        try:
            start_failure_within_its_column(self, w)
        finally:
            code, out, err = w.close()
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
