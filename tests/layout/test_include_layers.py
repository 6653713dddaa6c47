"""The folders of src/ include one another in one direction only.

language, library and kit sit at the bottom (kit may read library), engine above them,
settings above engine, ui above those and app on top. A file may include the
headers of its own folder and of the folders below it; headers at the top of
src/ (the generated build settings) are for every folder.
"""
import re
import unittest
from pathlib import Path

SRC = Path(__file__).resolve().parents[2] / "src"

# The folders each folder may include besides its own.
BELOW = {
    "language": set(),
    "library": set(),
    "kit": {"library"},
    "engine": {"library", "kit"},
    "settings": {"library", "kit", "engine"},
    "ui": {"language", "library", "kit", "engine", "settings"},
    "app": {"language", "library", "kit", "engine", "settings", "ui"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def wrong_includes(files):
    """(file, included header) for every include that reaches a folder it may not.

    `files` maps a path below src/ ("kit/build_kit.cpp") to its text.
    """
    wrong = []
    for name, text in sorted(files.items()):
        folder = name.split("/")[0]
        for header in INCLUDE.findall(text):
            if "/" not in header:
                continue
            target = header.split("/")[0]
            if target == folder:
                continue
            if folder not in BELOW or target not in BELOW or target not in BELOW[folder]:
                wrong.append((name, header))
    return wrong


def source_files():
    return {path.relative_to(SRC).as_posix(): path.read_text(encoding="utf-8")
            for path in SRC.rglob("*") if path.suffix in (".h", ".cpp", ".c")}


class IncludeLayers(unittest.TestCase):
    def test_the_rule_on_small_trees(self):
        cases = [
            ("same folder", {"engine/a.cpp": '#include "engine/b.h"\n'}, []),
            ("a folder below", {"ui/a.cpp": '#include "kit/b.h"\n#include "library/c.h"\n'}, []),
            ("kit reads library", {"kit/a.h": '#include "library/json.h"\n'}, []),
            ("the generated settings", {"kit/a.cpp": '#include "build_config.h"\n'}, []),
            ("system headers", {"library/a.cpp": "#include <imgui.h>\n"}, []),
            ("library reads kit", {"library/a.cpp": '#include "kit/b.h"\n'}, [("library/a.cpp", "kit/b.h")]),
            ("engine reads settings", {"engine/a.cpp": '#include "settings/b.h"\n'},
             [("engine/a.cpp", "settings/b.h")]),
            ("settings reads ui", {"settings/a.h": '#  include "ui/b.h"\n'}, [("settings/a.h", "ui/b.h")]),
            ("ui reads app", {"ui/a.cpp": '#include "app/launcher_state.h"\n'},
             [("ui/a.cpp", "app/launcher_state.h")]),
            ("a folder with no place", {"extra/a.cpp": '#include "library/b.h"\n'},
             [("extra/a.cpp", "library/b.h")]),
        ]
        for what, files, wrong in cases:
            with self.subTest(what):
                self.assertEqual(wrong_includes(files), wrong)

    def test_src_includes_only_downwards(self):
        files = source_files()
        self.assertIn("ui/launcher_state.h", files, "the sources were not found")
        self.assertEqual(wrong_includes(files), [])


if __name__ == "__main__":
    unittest.main()
