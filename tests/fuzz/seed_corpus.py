"""Writes each fuzz target's starting corpus from the tests' own inputs.

  python3 seed_corpus.py OUT_DIR [FONTS_DIR]

Every string literal of the named test files becomes one input, and the
literals of each file joined one more (by zero bytes, the command line's
argument separator, or by line ends for line readers); whole data files are
added as they are. The font target starts from small cuts of the launcher's
fonts, made with fontTools when FONTS_DIR is given.
"""
import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SOURCES = {
    "json": ["tests/library/json_test.cpp", "tests/library/library_file_test.cpp"],
    "library": ["tests/library/library_file_test.cpp", "tests/engine/answers_test.cpp"],
    "engine_lines": ["tests/engine/protocol_test.cpp", "tests/engine/runner_test.cpp",
                     "tests/engine/fold_test.cpp", "tests/app/capture_engine_test.cpp"],
    "game_result": ["tests/app/play_only_test.cpp"],
    "command_line": ["tests/app/command_line_test.cpp"],
    "settings_answer": ["tests/engine/answers_test.cpp", "tests/engine/fold_test.cpp",
                        "tests/app/capture_engine_test.cpp"],
    "online_answer": ["tests/engine/answers_test.cpp", "tests/engine/fold_test.cpp"],
}
FILES = {
    "json": ["demo/library.json", "demo/releases.json", "tools/release/games.json"],
    "library": ["demo/library.json"],
}

JOIN = {"engine_lines": b"\n", "game_result": b"\n"}
# The play-only target reads the game's id from its first line.
PREFIX = {"game_result": b"ember\n"}

RAW = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)
PLAIN = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|.)', re.S)
SIMPLE = {"n": b"\n", "t": b"\t", "r": b"\r", "b": b"\b", "f": b"\f", "v": b"\v", "a": b"\a", "0": b"\0"}


def unescape(body):
    out, pos = b"", 0
    for m in ESCAPE.finditer(body):
        out += body[pos:m.start()].encode()
        e = m.group(1)
        if e[0] == "x":
            out += bytes([int(e[1:], 16) & 0xFF])
        elif e[0] == "u":
            out += chr(int(e[1:], 16)).encode("utf-8", "surrogatepass")
        elif e[0] in "01234567":
            out += bytes([int(e, 8) & 0xFF])
        else:
            out += SIMPLE.get(e, e.encode())
        pos = m.end()
    return out + body[pos:].encode()


def literals(path):
    text = open(os.path.join(ROOT, path), encoding="utf-8").read()
    found = [m.group(2).encode() for m in RAW.finditer(text)]
    text = RAW.sub("", text)
    # Adjacent literals are one string in C++.
    text = re.sub(r'"\s*\n\s*"', "", text)
    found += [unescape(m.group(1)) for m in PLAIN.finditer(text)]
    return found


def font_seeds(fonts, folder):
    """A few glyphs of each font, composite ones among them, without hinting."""
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(fonts)):
        if not name.endswith(".ttf"):
            continue
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", os.path.join(fonts, name),
                        "--text=Ab1\u00e9\u00c5", "--no-hinting", "--drop-tables+=GSUB,GPOS,GDEF,name,post",
                        "--output-file=" + os.path.join(folder, name)], check=True, capture_output=True)


def main():
    out = sys.argv[1]
    if len(sys.argv) > 2:
        font_seeds(sys.argv[2], os.path.join(out, "font"))
    for target, paths in SOURCES.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        inputs = []
        for path in paths:
            found = literals(path)
            inputs += found + [JOIN.get(target, b"\0").join(found)]
        for path in FILES.get(target, []):
            inputs.append(open(os.path.join(ROOT, path), "rb").read())
        for data in inputs:
            data = PREFIX.get(target, b"") + data
            name = hashlib.sha1(data).hexdigest()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


main()
