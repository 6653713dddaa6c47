"""The command-line modes typed at a cmd.exe prompt, as a user does: "launcher"
finds the console companion launcher.com before launcher.exe, so the prompt
waits for it, shows what it prints and gets its exit code. The windowed
launcher.exe, typed there, is not waited for (its exit code never reaches
%ERRORLEVEL%).

cmd.exe runs in a console that wine makes of a pseudo terminal, wide enough
that no line wraps."""
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import tempfile
import termios
import time
import tty
import unittest

from tests.cli.launcher_run import LAUNCHER, FakeEngine
from tests.cli.test_command_line import USAGE
from tests.windows.display_session import WINE_LOADER, WINE_PREFIX
from tests.windows.test_engine_runs import library_file
from tests.windows.test_windows_build import windows_path

# What wine's console writes around the text: cursor and erase sequences; a
# cursor step forward stands for spaces.
CURSOR_FORWARD = re.compile(r"\x1b\[(\d*)C")
OTHER_SEQUENCE = re.compile(r"\x1b\[[?0-9;]*[A-Za-z]|\x1b\][^\x07]*\x07")
PROMPT = re.compile(r"\n[A-Z]:\\[^\n]*>$")


def screen_text(data):
    text = data.decode("utf-8", "replace")
    text = CURSOR_FORWARD.sub(lambda m: " " * int(m.group(1) or 1), text)
    return OTHER_SEQUENCE.sub("", text)


class Prompt:
    """An interactive cmd.exe in a console of its own."""

    def __init__(self, folder, env):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 2000, 0, 0))
        # Raw from the start, as wine's console sets it once it reads keys, so
        # that Enter typed early is not turned into a line feed.
        tty.setraw(slave)
        full = dict(os.environ, WINEPREFIX=WINE_PREFIX, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                    SDL_VIDEODRIVER="dummy", SDL_XINPUT_ENABLED="0", **env)
        full.pop("DISPLAY", None)
        self.process = subprocess.Popen(["setarch", "x86_64", "-R", WINE_LOADER, "cmd.exe"], cwd=folder,
                                        stdin=slave, stdout=slave, stderr=slave, env=full, start_new_session=True)
        os.close(slave)
        self.seen = b""
        self._read_until(PROMPT, 0, 90)

    def run(self, command, timeout=90):
        """What the command printed and the %ERRORLEVEL% after it."""
        mark = "done-%d" % time.monotonic_ns()
        start = len(self.seen)
        self._type(command + "\r")
        # Typed once the prompt is back, as a person would.
        self._read_until(PROMPT, start, timeout)
        self._type("echo %s code=%%ERRORLEVEL%%\r" % mark)
        text, found = self._read_until(re.compile(r"\n%s code=(-?\d+)\n" % mark), start, timeout)
        # The first line is the command as typed; the prompt and the typed
        # mark command come on lines of their own; cmd.exe adds empty ones.
        lines = text[:found.start()].split("\n")[1:]
        printed = [l for l in lines if l and not re.match(r"^[A-Z]:\\.*>", l)]
        return "".join(l + "\n" for l in printed), int(found.group(1))

    def close(self):
        self._type("exit\r")
        self.process.wait(timeout=60)
        os.close(self.master)

    def _type(self, text):
        os.write(self.master, text.encode("utf-8"))

    def _read_until(self, pattern, start, timeout):
        deadline = time.monotonic() + timeout
        while True:
            # Only a guard against a hang, never a measure.
            text = screen_text(self.seen[start:])
            found = pattern.search(text)
            if found:
                return text, found
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("cmd.exe printed no end mark; it printed: %r" % screen_text(self.seen[start:]))
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                self.seen += os.read(self.master, 65536).replace(b"\r", b"")


class ConsoleCompanion(unittest.TestCase):
    def test_each_command_line_case_at_the_prompt(self):
        folder = tempfile.mkdtemp()
        library = library_file(folder)
        engine = FakeEngine(folder, stdout=b"GAME_RESULT game=ember kind=exit code=7\n", stderr=b"game running\n",
                            exit_code=7)
        out = windows_path(os.path.join(folder, "x.png"))
        cases = [
            # what is typed after "launcher" -> printed, exit code
            ("--colour red", USAGE, 91),
            ("--screen", "--screen: give a value\n", 91),
            ("--theme Dark", "--theme: system, light or dark\n", 91),
            # Typed and shown in UTF-8, whatever the console's code page was.
            ("--gr\u00f6\u00dfe", "--gr\u00f6\u00dfe: give a value\n", 91),
            ("--play ember --library %s --engine %s" % (windows_path(library), windows_path(engine.program)),
             "game running\n", 7),
            ("--screenshot %s --size 32x24" % out, "wrote %s (32x24)\n" % out, 0),
        ]
        prompt = Prompt(os.path.dirname(LAUNCHER), engine.env)
        try:
            for typed, printed, code in cases:
                with self.subTest(typed=typed):
                    self.assertEqual(prompt.run("launcher " + typed), (printed, code))
        finally:
            prompt.close()


if __name__ == "__main__":
    unittest.main()
