"""The cross-built Windows launcher under wine, checked against the Linux build."""
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

from tests.cli.launcher_run import LAUNCHER, SOURCE, WINE, FakeEngine, read_png, run_launcher

WINDOWS_BUILD = os.environ.get("KV_BUILD", "")
LINUX_BUILD = os.environ.get("KV_LINUX_BUILD", "")
PROCESS_PROBE = os.environ.get("KV_PROCESS_PROBE", "")

SCREENS = ["library", "details", "add", "settings", "locations", "files", "about", "sidebar", "kit", "kit-sheet"]
# Recorded engine output replayed into the pages, by file name.
RECORDINGS = {
    "building.txt": "GAME id=flint\nLOG path=logs/flint-build.log\nPROGRESS name=ppu-lift pct=10\n"
                    "lifting 1200 functions\nPROGRESS name=compile pct=40\n",
    "failed.txt": "LOG path=logs/flint-build.log\nPROGRESS name=extract pct=30\n"
                  "REASON The disc image ends early; copy it again.\nRESULT ok=0 step=extract\n",
    "played.txt": "STARTED game=ember\nGAMELOG path=logs/ember-game.log\nEXITED code=3 seconds=42\n",
    "download.txt": "PROGRESS name=download pct=55\n",
}
FONTS = ["AdwaitaMono-Regular.ttf", "AdwaitaSans-Bold.ttf", "AdwaitaSans-Regular.ttf",
         "AdwaitaSans-SemiBold.ttf", "DroidSansFallbackFull.ttf", "NanumSquareR.ttf", "RussoOne-Regular.ttf"]


def windows_path(path):
    """A Unix path as Windows programs under wine name it (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def png_rows(path):
    """The header and the filtered image bytes of a PNG file: equal bytes mean
    equal pixels, whatever the zlib and libpng versions that wrote them."""
    with open(path, "rb") as f:
        data = f.read()
    pos, header, idat = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            header = data[pos + 8:pos + 8 + length]
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return header, zlib.decompress(idat)


def pixel_difference(linux_png, windows_png):
    """None when both files hold the same pixels, otherwise what differs."""
    if png_rows(linux_png) == png_rows(windows_png):
        return None
    # The encoders may have filtered rows differently: compare the pixels.
    lw, lh, lrows = read_png(linux_png)
    ww, wh, wrows = read_png(windows_png)
    if (lw, lh) != (ww, wh):
        return "sizes differ: Linux %dx%d, Windows %dx%d" % (lw, lh, ww, wh)
    differing = [(x, y) for y in range(lh) for x in range(lw) if lrows[y][x] != wrows[y][x]]
    if not differing:
        return None
    x, y = differing[0]
    return "%d pixels differ, the first at (%d, %d): Linux %s, Windows %s" % (
        len(differing), x, y, lrows[y][x], wrows[y][x])


def write_png(path, rows):
    """An RGBA PNG of these rows of pixels, unfiltered (libpng filters its own)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    data = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data))
                + chunk(b"IEND", b""))


class PixelComparison(unittest.TestCase):
    """The comparison the capture checks rely on."""

    def test_tells_pixels_apart_however_they_were_encoded(self):
        folder = tempfile.mkdtemp()
        captured = os.path.join(folder, "captured.png")
        code, _, stderr = run_launcher(["--screenshot", captured, "--size", "24x16", "--theme", "dark"],
                                       launcher=os.path.join(LINUX_BUILD, "bin", "launcher"))
        self.assertEqual(code, 0, stderr)
        rows = read_png(captured)[2]
        changed = [list(row) for row in rows]
        old = changed[5][7]
        changed[5][7] = (old[0] ^ 1,) + old[1:]
        cases = [(rows, None),
                 (changed, "1 pixels differ, the first at (7, 5): Linux %s, Windows %s" % (old, changed[5][7])),
                 (rows[:-1], "sizes differ: Linux 24x16, Windows 24x15")]
        for written_rows, expected in cases:
            with self.subTest(expected=expected):
                written = os.path.join(folder, "written.png")
                write_png(written, written_rows)
                self.assertNotEqual(png_rows(captured), png_rows(written))
                self.assertEqual(pixel_difference(captured, written), expected)


class CapturesMatchLinux(unittest.TestCase):
    """Same software renderer, same fonts, same state: the same pixels."""

    @classmethod
    def setUpClass(cls):
        cls.linux_launcher = os.path.join(LINUX_BUILD, "bin", "launcher")
        cls.linux_engine = os.path.join(LINUX_BUILD, "tests", "fake_engine", "fake_engine")
        for path in (cls.linux_launcher, cls.linux_engine):
            if not os.path.isfile(path):
                raise AssertionError("the Linux build lacks %s (KV_LINUX_BUILD=%r)" % (path, LINUX_BUILD))
        cls.folder = tempfile.mkdtemp()
        # Every path that a page could show is given the same on both sides;
        # only the engine differs, and it answers alike.
        with open(os.path.join(SOURCE, "demo", "library.json")) as f:
            library = json.load(f)
        # The build folder ends in a separator, so that a game's folder in it reads the same on both
        # (each platform joins a folder without one with its own).
        library["locations"]["build"] = "games/"
        with open(os.path.join(cls.folder, "library.json"), "w") as f:
            json.dump(library, f)
        for name, text in RECORDINGS.items():
            with open(os.path.join(cls.folder, name), "w") as f:
                f.write(text)

    def capture(self, launcher, engine, name, args):
        out = name + ".png"
        common = ["--library", "library.json", "--kit-root", "kit", "--data", "data", "--shared-dir", "shared",
                  "--engine", '"%s"' % engine, "--screenshot", out]
        code, stdout, stderr = run_launcher(common + args, cwd=self.folder, launcher=launcher)
        return code, stdout, stderr, os.path.join(self.folder, out)

    def test_each_screen_in_each_theme(self):
        cases = [(["--screen", screen, "--theme", theme]) for screen in SCREENS for theme in ("light", "dark")]
        cases += [
            ["--screen", "details", "--select", "jade", "--size", "900x600"],
            ["--screen", "add", "--progress", "0.5", "--theme", "dark"],
            ["--screen", "kit", "--progress", "0.95", "--kit-state", "damaged"],
            ["--screen", "library", "--keys", "down,down,enter,esc", "--size", "1920x1080"],
            ["--screen", "settings", "--scroll", "120", "--size", "640x480"],
            ["--screen", "details", "--select", "flint", "--replay", "building.txt"],
            ["--screen", "details", "--select", "flint", "--replay", "failed.txt", "--theme", "dark"],
            ["--screen", "details", "--select", "ember", "--replay", "played.txt"],
            ["--screen", "kit", "--replay", "download.txt", "--theme", "dark"],
        ]
        # All captures first, side by side: each run is a process of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            runs = [(pool.submit(self.capture, self.linux_launcher, self.linux_engine, "linux-%d" % n, args),
                     pool.submit(self.capture, LAUNCHER, windows_path(FakeEngine.PROGRAM), "windows-%d" % n, args))
                    for n, args in enumerate(cases)]
        for args, (linux_run, windows_run) in zip(cases, runs):
            with self.subTest(args=args):
                linux, windows = linux_run.result(), windows_run.result()
                self.assertEqual(linux[0], 0, linux[2])
                self.assertEqual(windows[:3], (linux[0], linux[1].replace("linux-", "windows-"), linux[2]))
                difference = pixel_difference(linux[3], windows[3])
                if difference:
                    kept = os.path.join(WINDOWS_BUILD, "capture-differences")
                    os.makedirs(kept, exist_ok=True)
                    shutil.copy(linux[3], kept)
                    shutil.copy(windows[3], kept)
                    self.fail("%s (both captures are in %s)" % (difference, kept))


class EngineArguments(unittest.TestCase):
    """The engine is started through SDL's process call; on Windows that joins
    the arguments into one command line, which the engine splits again."""

    ARGUMENTS = [
        "plain", "with space", "", 'quote"inside', '"', '""', "tail\\", "two\\\\", "three\\\\\\",
        'one\\"quote', 'two\\\\"quotes', "C:\\Program Files\\Korvane\\", "\\\\server\\share\\dir",
        " lead", "trail ", "tab\there", "a&b|c<d>e^f%PATH%", "ünïcödé 游戏", "--play", "x=\"y z\"",
    ]

    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def run_engine(self, arguments, program=None, exit_code=0):
        """Runs the engine through the probe: its exit code, output and the
        arguments it received, with the command line it was given."""
        engine = FakeEngine(self.folder, stdout=b"RESULT ok=1\n", stderr=b"REASON merged\r\n",
                            exit_code=exit_code, program=program)
        listing = os.path.join(self.folder, "args.bin")
        with open(listing, "wb") as f:
            for a in [windows_path(engine.program)] + arguments:
                f.write(a.encode("utf-8") + b"\0")
        p = subprocess.run([WINE, PROCESS_PROBE, windows_path(listing)], env=dict(os.environ, **engine.env),
                           capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
        received = engine.received()
        self.assertIsNotNone(received, p.stderr.decode("utf-8", "replace"))
        return p, received, engine.command_line()

    def test_arguments_arrive_unchanged(self):
        p, argv, command_line = self.run_engine(self.ARGUMENTS)
        self.assertEqual(argv[1:], self.ARGUMENTS, "command line: " + command_line)

    def test_each_argument_alone(self):
        # One at a time, so that a fault shows which argument it comes from.
        for argument in self.ARGUMENTS:
            with self.subTest(argument=argument):
                _, argv, command_line = self.run_engine([argument, "next"])
                self.assertEqual(argv[1:], [argument, "next"], "command line: " + command_line)

    def test_engine_in_folders_with_spaces_and_other_letters(self):
        for folder in ("Program Files", "J\u00f6ns Str\u00f6m", "a&b (x86)"):
            with self.subTest(folder=folder):
                os.makedirs(os.path.join(self.folder, folder), exist_ok=True)
                engine = os.path.join(self.folder, folder, "pythonw.exe")
                _, argv, _ = self.run_engine(["catalog.py", "play"], program=engine)
                self.assertEqual(argv, [windows_path(engine), "catalog.py", "play"])

    def test_output_and_exit_code_come_back(self):
        p, _, _ = self.run_engine(["x"], exit_code=7)
        self.assertEqual(p.returncode, 7)
        self.assertEqual(p.stdout, b"REASON merged\r\nRESULT ok=1\n")


class ZipFolder(unittest.TestCase):
    """What ./dev windows puts in build/windows runs on its own."""

    def test_installed_folder_holds_the_program_and_fonts_and_runs(self):
        folder = tempfile.mkdtemp()
        dist = os.path.join(folder, "Korvane Launcher")
        p = subprocess.run(["cmake", "--install", WINDOWS_BUILD, "--prefix", dist, "--strip"], capture_output=True)
        self.assertEqual(p.returncode, 0, p.stderr.decode("utf-8", "replace"))
        found = sorted(os.path.relpath(os.path.join(d, f), dist) for d, _, files in os.walk(dist) for f in files)
        with open(os.path.join(SOURCE, "po", "LINGUAS"), encoding="utf-8") as f:
            languages = [w for line in f if not line.startswith("#") for w in line.split()]
        self.assertEqual(found, sorted(["launcher.exe", "launcher.com"] + [os.path.join("fonts", f) for f in FONTS]
                                       + [os.path.join("languages", c + ".mo") for c in languages]))
        out = os.path.join(folder, "x.png")
        code, stdout, stderr = run_launcher(["--screenshot", out, "--size", "32x24"], cwd=folder,
                                            launcher=os.path.join(dist, "launcher.exe"))
        self.assertEqual((code, stderr), (0, ""))
        self.assertEqual(stdout, "wrote %s (32x24)\n" % out)
        # Its catalogues are found beside it.
        code, _, stderr = run_launcher(["--screenshot", out, "--size", "320x240", "--screen", "about",
                                        "--language", "ru"], cwd=folder, launcher=os.path.join(dist, "launcher.exe"))
        self.assertEqual((code, stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
