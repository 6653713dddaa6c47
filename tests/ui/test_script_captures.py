"""Text of every script: a game title in Japanese and a path of a Cyrillic user folder, as the
add-game drawer shows them, draw as real glyphs, not as the "?" a missing glyph becomes."""
import json
import os
import tempfile
import unittest

from tests.cli.launcher_run import read_png, run_launcher

TITLE = "ブラッカス：翡翠の塔"
PATH = "C:/Users/Пётр/Игры/Brakkus"


def question_marks(text):
    """The text with every character outside ASCII turned into "?"."""
    return "".join(c if ord(c) < 128 else "?" for c in text)


class Scripts(unittest.TestCase):
    def capture(self, folder, name, title, path):
        library = os.path.join(folder, name + ".json")
        game = {"id": "jade", "title": title, "state": "ready_to_build", "order": 1, "files": {"disc": path}}
        with open(library, "w", encoding="utf-8") as f:
            json.dump({"port_version": "0.4.3", "prefs": {}, "games": [game]}, f, ensure_ascii=False)
        artifacts = os.path.join(os.environ.get("KV_BUILD", folder), "artifacts", "ui")
        os.makedirs(artifacts, exist_ok=True)
        out = os.path.join(artifacts, "scripts-%s.png" % name)
        code, _, stderr = run_launcher(["--screenshot", out, "--library", library, "--theme", "dark",
                                        "--screen", "add", "--select", "jade"])
        self.assertEqual(code, 0, stderr)
        return read_png(out)[2]

    def test_a_japanese_title_and_a_cyrillic_path_draw_as_glyphs(self):
        folder = tempfile.mkdtemp()
        both = self.capture(folder, "both", TITLE, PATH)
        for name, title, path in (("title", question_marks(TITLE), PATH), ("path", TITLE, question_marks(PATH))):
            with self.subTest(marks_in=name):
                marks = self.capture(folder, "marks-" + name, title, path)
                changed = [y for y in range(len(both)) if both[y] != marks[y]]
                self.assertTrue(changed, "the %s draws the same as question marks" % name)


if __name__ == "__main__":
    unittest.main()
