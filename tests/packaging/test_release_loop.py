"""Release N and N+1 served from file:// folders as the release service would:
release N's launcher, from its Linux archive, in a real window under Xvfb with
the stand-in engine, finds N+1 in the release list at start, reports it and
opens its page from the Settings page; the symbols download fetches N's
archive, checks its digest and places the files; and a crash of N's stripped
program is read back to function names with N's symbols archive, never with
N+1's, and told at the next start."""
import json
import os
import signal
import subprocess
import sys
import time
import unittest
import zipfile

from tests.cli.launcher_run import read_png
from tests.e2e.test_real_window import SCREEN_MARGIN, read_text as read, wait_for
from tests.packaging.dist import (A, B, NEXT, RELEASE, SERVE, SOURCE, asset, needs_releases, release_list,
                                  scratch, sha256, unpack)

SHOT = os.environ.get("KV_WINDOW_SHOT", "")
BUBBLE = (23, 29, 45, 255)  # the message bubble, light theme
PRIMARY = (0x5B, 0x3F, 0xB5, 255)  # a primary button's fill, and a switch that is on
KIT = os.path.join(SOURCE, "tools", "release", "kit.py")

# The engine as the launcher starts it, through a recorder of the kit script's runs.
RECORDER = r'''
import json, os, subprocess, sys
real = os.path.join(%(tools)r, "kit.py")
done = subprocess.run([sys.executable, real] + sys.argv[1:], capture_output=True)
with open(%(record)r, "a", encoding="utf-8") as f:
    f.write(json.dumps({"args": sys.argv[1:], "out": done.stdout.decode("utf-8", "replace"), "code": done.returncode}) + "\n")
sys.stdout.buffer.write(done.stdout)
sys.stderr.buffer.write(done.stderr)
sys.exit(done.returncode)
'''
CATALOG = r'''
import runpy, sys
sys.argv[0] = %(real)r
runpy.run_path(%(real)r, run_name="__main__")
'''
OPENER = '#!/bin/sh\nprintf "%%s\\n" "$1" >> %s\n'


def pixels(picture, colour):
    return sum(row.count(colour) for row in picture[2])


def boxes(picture, colour, gap=20):
    """(x0, y0, x1, y1) of each patch of the colour below the header: runs of rows
    holding it, cut where more than `gap` columns lack it."""
    found, start = [], None
    rows = picture[2]
    for y in range(64, len(rows) + 1):
        has = y < len(rows) and colour in rows[y]
        if has and start is None:
            start = y
        elif not has and start is not None:
            columns = sorted({x for r in rows[start:y] for x, p in enumerate(r) if p == colour})
            x0 = prev = columns[0]
            for x in columns[1:] + [None]:
                if x is None or x - prev > gap:
                    found.append((x0, start, prev, y - 1))
                    x0 = x
                prev = x if x is not None else prev
            start = None
    return found


@needs_releases
class ReleaseLoopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = scratch("loop")
        cls.program_dir = os.path.join(unpack(asset(A, RELEASE, "linux"), os.path.join(cls.folder, "installed")),
                                       "korvane-launcher")
        cls.program = os.path.join(cls.program_dir, "korvane-launcher")
        engine = os.path.join(cls.folder, "engine")
        os.makedirs(engine)
        cls.record = os.path.join(cls.folder, "kit-runs.jsonl")
        with open(os.path.join(engine, "kit.py"), "w", encoding="utf-8") as f:
            f.write(RECORDER % {"tools": os.path.join(SOURCE, "tools", "release"), "record": cls.record})
        with open(os.path.join(engine, "catalog.py"), "w", encoding="utf-8") as f:
            f.write(CATALOG % {"real": os.path.join(SOURCE, "tools", "release", "catalog.py")})
        cls.engine = '"%s" "%s"' % (sys.executable, os.path.join(engine, "catalog.py"))
        bin_dir = os.path.join(cls.folder, "bin")
        os.makedirs(bin_dir)
        cls.opened = os.path.join(cls.folder, "opened.txt")
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write(OPENER % cls.opened)
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        cls.library_dir = os.path.join(cls.folder, "player")
        os.makedirs(cls.library_dir)
        cls.library = os.path.join(cls.library_dir, "library.json")
        with open(cls.library, "w", encoding="utf-8") as f:
            json.dump({"games": [], "prefs": {"update_check": "on"}}, f)
        cls.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        cls.env.pop("KV_LAUNCHER_ENGINE", None)

    def runs(self, command):
        return [json.loads(l) for l in read(self.record).splitlines() if json.loads(l)["args"][:1] == [command]]

    @unittest.skipUnless(SHOT, "needs the e2e tests' window_shot (./dev release test builds it)")
    def test_1_release_n_finds_n_plus_1_opens_its_page_and_a_crash_reads_back_to_names(self):
        read_fd, write_fd = os.pipe()
        size = (1280, 4400)
        # Room for the caption too, or the window is fitted to the screen, smaller than asked.
        screen = (size[0] + SCREEN_MARGIN[0], size[1] + SCREEN_MARGIN[1])
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % screen,
                                 "-nolisten", "tcp"], pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        frames = os.path.join(self.folder, "frames")
        env = dict(self.env, DISPLAY=display, SDL_VIDEODRIVER="x11", KV_FRAME_COUNTER=frames)
        launcher = subprocess.Popen([self.program, "--library", self.library, "--engine", self.engine,
                                     "--kit-allow-local", "--theme", "light", "--size", "%dx%d" % size],
                                    env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = []

            def shot(name):
                path = os.path.join(self.folder, name + ".png")
                if not window or subprocess.run([SHOT, window[0], path], env=env).returncode != 0:
                    return 0, 0, [[]]
                return read_png(path)

            def found():
                out = subprocess.run(["xdotool", "search", "--name", "^Korvane$"], env=env,
                                     capture_output=True, text=True).stdout.split()
                window[:] = out[-1:]
                return bool(window)
            wait_for("the window", found)

            # At start: the kit check, then the release check the preference turns on.
            wait_for("the release check", lambda: self.runs("check-release"))
            check = self.runs("check-release")[0]
            self.assertEqual(check["code"], 0, check)
            self.assertEqual(check["args"], ["check-release", "--api", "file://%s/releases.json" % SERVE,
                                             "--current", RELEASE, "--allow-local"])
            status = json.loads(next(l for l in check["out"].splitlines() if l.startswith("STATUS "))[7:])
            page = release_list(B)[0]["html_url"]
            self.assertEqual(status, {"latest": NEXT, "newer": True, "url": page})
            def bubble():
                # The message bubble near the window's foot, found by the fast tool: a large dark box.
                out = subprocess.run([SHOT, window[0], "--find", "%02X%02X%02X" % BUBBLE[:3], str(size[1] - 300),
                                      str(size[1])], env=env, capture_output=True, text=True).stdout.split()
                box = [int(v) for v in out] if len(out) == 4 else [0, 0, 0, 0]
                return box[2] - box[0] > 200 and box[3] - box[1] > 30
            wait_for("the new release's message", bubble)

            # The Settings page offers the release page: its one wide primary button on
            # the right (the switches that are on are narrow, Start test sits on the left).
            for key in ("F10", "Down", "Down", "Return"):
                subprocess.run(["xdotool", "key", "--window", window[0], key], env=env, check=True)
                time.sleep(0.5)

            def buttons():
                return [b for b in boxes(shot("settings"), PRIMARY) if b[0] > size[0] // 2 and b[2] - b[0] > 100]
            wait_for("the Open release page button", lambda: len(buttons()) == 1)
            box = buttons()[0]
            subprocess.run(["xdotool", "mousemove", "--window", window[0], str((box[0] + box[2]) // 2),
                            str((box[1] + box[3]) // 2), "click", "1"], env=env, check=True)
            wait_for("the release page to open", lambda: read(self.opened).strip())
            self.assertEqual(read(self.opened).splitlines(), [page])

            # A crash of the stripped program from release N, sent once the window rests: a signal that
            # lands while the main thread runs the software rasterizer's generated code, which carries no
            # unwind information, gives a backtrace of that one frame.
            counts = []

            def resting():
                # The same number of frames over a second of samples.
                counts.append(read(frames).strip())
                return len(counts) >= 10 and counts[-1] != "" and len(set(counts[-10:])) == 1
            wait_for("the window to rest", resting)
            launcher.send_signal(signal.SIGSEGV)
            launcher.wait(timeout=60)
            self.assertEqual(launcher.returncode, -signal.SIGSEGV)
        finally:
            if launcher.poll() is None:
                launcher.kill()
                launcher.wait()
            launcher.stdout.close()
            launcher.stderr.close()
            xvfb.terminate()
            xvfb.wait()

        logs = os.path.join(self.library_dir, "logs")
        reports = [n for n in os.listdir(logs) if n.startswith("launcher-crash-") and n.endswith(".txt")]
        self.assertEqual(len(reports), 1, reports)
        report = os.path.join(logs, reports[0])
        text = read(report)
        for line in ("release: " + RELEASE, "program: korvane-launcher", "platform: linux-x64", "cause: SIGSEGV"):
            self.assertIn(line + "\n", text)

        tool = os.path.join(SOURCE, "scripts", "read_crash_report.py")
        done = subprocess.run([sys.executable, tool, report, asset(A, RELEASE, "symbols")], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("runWindow(", done.stdout)
        self.assertIn("launcherMain(", done.stdout)
        self.assertIn("/usr/src/korvane-launcher/src/app/main.cpp:", done.stdout)
        other = subprocess.run([sys.executable, tool, report, asset(B, NEXT, "symbols")], capture_output=True, text=True)
        self.assertEqual(other.returncode, 1, other.stdout)
        self.assertIn("belongs to another release", other.stderr)

        # The next start says so, once.
        seen = []
        for name in ("next-start", "start-after"):
            out = os.path.join(self.folder, name + ".png")
            run = subprocess.run([self.program, "--library", self.library, "--engine", self.engine, "--theme", "light",
                                  "--screenshot", out, "--screen", "library"],
                                 env=dict(self.env, SDL_VIDEODRIVER="dummy"), capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr)
            seen.append(pixels(read_png(out), BUBBLE))
        self.assertGreater(seen[0], 1000, "the next start shows no message")
        self.assertEqual(seen[1], 0, "the crash is told again at the start after")

    def test_2_the_symbols_download_checks_the_digest_and_places_the_files(self):
        url = "file://%s/download/launcher-v%s/Korvane-%s-launcher-symbols.zip" % (SERVE, RELEASE, RELEASE)
        # As the launcher starts it: its program path, its built-in addresses.
        args = ["symbols", "--exe", os.path.join(self.program_dir, "launcher.exe"), "--url", url,
                "--api", "file://%s/releases.json" % SERVE, "--allow-local"]
        done = subprocess.run([sys.executable, KIT] + args, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with zipfile.ZipFile(asset(A, RELEASE, "symbols")) as z:
            for name in ("korvane-launcher.debug", "Korvane-launcher.exe.debug", "Korvane-launcher.com.debug"):
                with self.subTest(name):
                    with open(os.path.join(self.program_dir, name), "rb") as f:
                        self.assertEqual(f.read(), z.read(name))
        self.assertFalse(os.path.exists(os.path.join(self.program_dir, "programs.json")))

        # An archive that is not the one the list states is refused, and nothing is placed.
        tampered_dir = scratch("tampered")
        tampered = os.path.join(tampered_dir, "Korvane-%s-launcher-symbols.zip" % RELEASE)
        with zipfile.ZipFile(tampered, "w") as z:
            z.writestr("korvane-launcher.debug", b"not the release's")
        target = scratch("target")
        args = ["symbols", "--exe", os.path.join(target, "launcher.exe"), "--url", "file://" + tampered,
                "--api", "file://%s/releases.json" % SERVE, "--allow-local"]
        done = subprocess.run([sys.executable, KIT] + args, capture_output=True, text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("does not match its published digest", done.stdout)
        self.assertEqual(os.listdir(target), [])
        self.assertNotEqual(sha256(tampered), sha256(asset(A, RELEASE, "symbols")))


if __name__ == "__main__":
    unittest.main()
