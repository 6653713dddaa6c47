#!/usr/bin/env python3
"""The gallery: every screen of the launcher in both themes and in a few telling states, captured from
the stand-in engine's demo world into OUT/<screen>-<state>-<theme>.png; with --language, in each
language named (a code such as de or pt_BR, or pseudo; several with commas) into
OUT/<screen>-<state>-<theme>-<language>.png.

usage: shots.py LAUNCHER OUT [--language CODE[,CODE...]]"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
CATALOG = REPO / "tools" / "release" / "catalog.py"
KIT = REPO / "tools" / "release" / "kit.py"
THEMES = ("dark", "light")
SIZE = "1280x720"
# Tall enough for the whole Settings page, and for a build's log on the Details page.
SETTINGS_SIZE = "1280x4200"
DETAILS_SIZE = "1280x1500"


def demo_world(out):
    """The demo world and the launcher arguments that point at it."""
    world = out / "demo"
    log = out / "demo.log"
    if not (world / "library.json").is_file() or not log.is_file():
        if world.exists():
            shutil.rmtree(world)
        made = subprocess.run([sys.executable, str(REPO / "scripts" / "make_demo_world.py"), str(world), "--library"],
                              capture_output=True, text=True)
        if made.returncode != 0:
            sys.exit("shots: could not make the demo world\n" + made.stdout + made.stderr)
        log.write_text(made.stdout)
    for line in log.read_text().splitlines():
        if line.startswith("launcher arguments: "):
            return world, line[len("launcher arguments: "):].split(" ")
    sys.exit("shots: the demo world printed no launcher arguments")


def engine_output(args, env=None, library=None):
    """What a stand-in engine run printed; a library given is used from a copy, so the world stays as it is."""
    with tempfile.TemporaryDirectory() as scratch:
        if library:
            copy = Path(scratch) / "library.json"
            shutil.copy(library, copy)
            args = [str(copy) if a == "LIBRARY" else a for a in args]
        args = [a.replace("SCRATCH", scratch) for a in args]
        done = subprocess.run([sys.executable] + args, capture_output=True, text=True,
                              env=dict(os.environ, KV_ENGINE_PACE="0", **(env or {})))
        return done.stdout


def recordings(out, world):
    """Engine outputs to replay: a build at 40 percent, a failed build and a failed kit download."""
    folder = out / "recordings"
    folder.mkdir(exist_ok=True)
    library = world / "library.json"
    failed = engine_output([str(CATALOG), "build", "--library", "LIBRARY", "--game", "ember"],
                           {"KV_ENGINE_FAIL_AT": "compile"}, library)
    (folder / "build-failed.txt").write_text(failed)
    lines = failed.splitlines(keepends=True)
    cut = next(i for i, line in enumerate(lines) if line.startswith("PROGRESS ") and "pct=40" in line)
    (folder / "build-40.txt").write_text("".join(lines[:cut + 1]))
    kit = engine_output([str(KIT), "fetch", "--root", "SCRATCH", "--expect", "0" * 64, "--url",
                         (world / "release" / "Korvane-0.4.3-Windows-x64.zip").as_uri(), "--stop-file",
                         "SCRATCH/.stop", "--allow-local"])
    (folder / "kit-failed.txt").write_text(kit)
    return folder


def libraries(out):
    """A library with no games and one that is not readable."""
    empty = out / "empty-library.json"
    empty.write_text(json.dumps({"port_version": "0.4.3", "games": []}))
    broken = out / "unreadable-library.json"
    broken.write_text('{"port_version": "0.4.3", "games": [')
    return empty, broken


def shots(rec, empty, broken):
    """(name, extra arguments, size) of every picture, before the theme is added."""
    return [
        ("library", [], SIZE),
        ("library-empty", ["--library", str(empty)], SIZE),
        ("library-unreadable", ["--library", str(broken)], SIZE),
        ("details", ["--screen", "details"], SIZE),
        ("details-building-40", ["--screen", "details", "--select", "ember", "--replay", str(rec / "build-40.txt")],
         DETAILS_SIZE),
        ("details-build-failed", ["--screen", "details", "--select", "ember", "--replay",
                                  str(rec / "build-failed.txt")], DETAILS_SIZE),
        ("add", ["--screen", "add"], SIZE),
        ("add-40", ["--screen", "add", "--progress", "0.4"], SIZE),
        ("files", ["--screen", "files", "--select", "ember"], SIZE),
        ("settings", ["--screen", "settings"], SETTINGS_SIZE),
        ("about", ["--screen", "about"], SIZE),
        ("sidebar", ["--screen", "sidebar"], SIZE),
        ("kit", ["--screen", "kit"], SIZE),
        ("kit-40", ["--screen", "kit", "--progress", "0.4"], SIZE),
        ("kit-download-failed", ["--screen", "kit", "--replay", str(rec / "kit-failed.txt")], SIZE),
    ]


def arguments(argv):
    """The launcher, the output folder and the languages asked for ([None]: as the library says)."""
    if len(argv) == 3:
        return argv[1], Path(argv[2]).resolve(), [None]
    if len(argv) == 5 and argv[3] == "--language" and all(argv[4].split(",")):
        return argv[1], Path(argv[2]).resolve(), argv[4].split(",")
    sys.exit(__doc__)


def main():
    launcher, out, languages = arguments(sys.argv)
    out.mkdir(parents=True, exist_ok=True)
    world, world_args = demo_world(out)
    rec = recordings(out, world)
    empty, broken = libraries(out)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    engine = '"%s" "%s"' % (sys.executable, CATALOG)
    failures = 0
    pictures = [(name, extra, size, theme, language) for name, extra, size in shots(rec, empty, broken)
                for theme in THEMES for language in languages]
    for name, extra, size, theme, language in pictures:
        png = out / ("%s-%s%s.png" % (name, theme, "-" + language if language else ""))
        chosen = ["--language", language] if language else []
        args = [launcher] + world_args + ["--engine", engine, "--screenshot", str(png), "--size", size,
                                          "--theme", theme] + chosen + extra
        done = subprocess.run(args, env=env, capture_output=True, text=True, cwd=str(REPO))
        if done.returncode != 0:
            failures += 1
            sys.stderr.write("shots: %s failed (%d): %s" % (png.name, done.returncode, done.stderr))
        else:
            print(png)
    if failures:
        sys.exit("shots: %d pictures failed" % failures)


if __name__ == "__main__":
    main()
