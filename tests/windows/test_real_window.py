"""The Windows launcher in a real window under wine, driven like the Linux one
(tests/e2e): keyboard to a ready game, the build kit downloaded, Build, Stop,
Build again, Play and the game's exit, through the stand-in engine. The engine
is found as a user's install has it, as python\\pythonw.exe beside the
launcher: here a bridge to the Linux stand-in engine. The window's first
picture is compared with the Linux launcher's."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from tests.cli.launcher_run import LAUNCHER, SOURCE, read_png
from tests.e2e.test_real_window import build_stop_build_again_and_play, read_text, wait_for
from tests.windows.display_session import display_session, start_xvfb, wine_command
from tests.windows.test_windows_build import LINUX_BUILD, pixel_difference, windows_path

BRIDGE = os.environ.get("KV_PYTHON_BRIDGE", "")
SHOT = os.path.join(LINUX_BUILD, "tests", "e2e", "window_shot")
PACE = {"KV_ENGINE_PACE": "20", "KV_GAME_SECONDS": "2", "KV_GAME_EXIT_CODE": "3"}
# Room for the 1280x720 window and its caption: on a screen of its own size it opens maximised.
SCREEN = "1440x900"


def demo_world(folder):
    """The launcher arguments of a fresh demo world in `folder`, and its library."""
    out = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_world.py"), folder, "--library"],
                         capture_output=True, text=True, check=True).stdout
    line = next(l for l in out.splitlines() if l.startswith("launcher arguments: "))
    args = line[len("launcher arguments: "):].split()
    return args, args[args.index("--library") + 1]


def find_window(env):
    out = subprocess.run(["xdotool", "search", "--name", "^Korvane$"], env=env, capture_output=True,
                         text=True).stdout.split()
    return out[-1] if out else None


def shoot(window, path, env):
    """What the window shows, or a black picture while it cannot be read."""
    if not window or subprocess.run([SHOT, window, path], env=env).returncode != 0:
        return 0, 0, [[(0, 0, 0, 255)] * 1280] * 720
    return read_png(path)


def settled(take):
    """The picture `take` gives once two in a row are equal (animations ended)."""
    pictures = [take()]

    def still():
        pictures.append(take())
        return pictures[-1][2] == pictures[-2][2]
    wait_for("the window to settle", still)
    return pictures[-1]


class WineWindow:
    """The installed Windows launcher on the demo world, in wine's X window."""

    def __init__(self, folder, env):
        self.folder = folder
        args, self.library = demo_world(os.path.join(folder, "demo"))
        install = os.path.join(folder, "Korvane")
        os.makedirs(os.path.join(install, "python"))
        shutil.copy(LAUNCHER, install)
        shutil.copytree(os.path.join(os.path.dirname(LAUNCHER), "fonts"), os.path.join(install, "fonts"))
        shutil.copy(BRIDGE, os.path.join(install, "python", "pythonw.exe"))
        shutil.copytree(os.path.join(SOURCE, "tools", "release"), os.path.join(install, "tools", "release"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        self.env = dict(env, KV_BRIDGE_PYTHON=windows_path(sys.executable), **PACE)
        self.env.pop("KV_LAUNCHER_ENGINE", None)
        # Paths as a Windows user gives them; addresses stay as they are.
        args = [windows_path(a) if a.startswith("/") else a for a in args]
        self.launcher = subprocess.Popen(wine_command(os.path.join(install, "launcher.exe"), "--theme", "light", *args),
                                         env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE)
        self.window = None

        def found():
            self.window = find_window(self.env)
            return self.window is not None and self.shot("first")[2][360][640] != (0, 0, 0, 255)
        wait_for("the window's first frame", found)

    def key(self, *names):
        for name in names:
            # Without a window manager xdotool complains of the focus; the key lands all the same.
            subprocess.run(["xdotool", "key", "--window", self.window, name], env=self.env, check=True,
                           stderr=subprocess.DEVNULL)
            # A key goes down and up in one event burst; some frames in between let each land.
            time.sleep(0.5)

    def shot(self, name):
        return shoot(self.window, os.path.join(self.folder, name + ".png"), self.env)

    def game_state(self, game_id):
        doc = json.loads(read_text(self.library))
        return next(g["state"] for g in doc["games"] if g["id"] == game_id)

    def log(self, name):
        return read_text(os.path.join(os.path.dirname(self.library), "logs", name))

    def close(self):
        # Closed as a user closes it, which wine turns into the window's close.
        if self.launcher.poll() is None:
            subprocess.run(["xdotool", "key", "--window", self.window, "alt+F4"], env=self.env,
                           stderr=subprocess.DEVNULL)
        out, err = self.launcher.communicate(timeout=60)
        return self.launcher.returncode, out, err


def linux_first_picture(folder):
    """The Linux launcher's first picture of the same demo world."""
    args, _ = demo_world(os.path.join(folder, "demo"))
    xvfb, display = start_xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", **PACE)
    env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    engine = '"%s" "%s"' % (sys.executable, os.path.join(SOURCE, "tools", "release", "catalog.py"))
    launcher = subprocess.Popen([os.path.join(LINUX_BUILD, "bin", "launcher"), "--theme", "light"] + args +
                                ["--engine", engine], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, "linux-first.png")
    try:
        wait_for("the Linux window's first frame",
                 lambda: shoot(find_window(env), path, env)[2][360][640] != (0, 0, 0, 255))
        settled(lambda: shoot(find_window(env), path, env))
        return path
    finally:
        launcher.terminate()
        launcher.wait(timeout=60)
        xvfb.terminate()
        xvfb.wait()


class RealWindow(unittest.TestCase):
    def test_build_stop_build_again_and_play_with_the_keyboard(self):
        folder = tempfile.mkdtemp()
        linux = linux_first_picture(os.path.join(folder, "linux"))
        with display_session(SCREEN) as env:
            w = WineWindow(os.path.join(folder, "windows"), env)
            try:
                settled(lambda: w.shot("first"))
                self.assertIsNone(pixel_difference(linux, os.path.join(w.folder, "first.png")))
                build_stop_build_again_and_play(self, w)
            finally:
                code, _, err = w.close()
        self.assertEqual(code, 0, err.decode("utf-8", "replace"))
        # The pictures stay for a look when something failed; the installed copy is large.
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
