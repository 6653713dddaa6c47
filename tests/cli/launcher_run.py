"""Runs the built launcher the way the tests need it, and reads its PNG files."""
import json
import os
import shutil
import struct
import subprocess
import zlib

LAUNCHER = os.environ.get("KV_LAUNCHER", "")
# Set for the Windows build: the command that runs a Windows program under wine.
WINE = os.environ.get("KV_WINE", "")
FAKE_ENGINE = os.environ.get("KV_FAKE_ENGINE", "")
SOURCE = os.environ.get("KV_SOURCE", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def as_launcher_sees_it(path):
    """An absolute path as the launcher under test names it: under wine, drive
    Z: is the root and the separator is a backslash."""
    path = os.path.abspath(path)
    return "Z:" + path.replace("/", "\\") if WINE else path


def run_launcher(args, env=None, timeout=60, cwd=None, launcher=None):
    """The launcher's exit code, standard output and standard error."""
    program = launcher or LAUNCHER
    command = ([WINE] if WINE and program.endswith(".exe") else []) + [program]
    full_env = dict(os.environ)
    full_env.setdefault("SDL_VIDEODRIVER", "dummy")
    full_env.setdefault("SDL_AUDIODRIVER", "dummy")
    full_env.pop("KV_LAUNCHER_ENGINE", None)
    if env:
        full_env.update(env)
    for attempt in range(2):
        p = subprocess.run(command + list(args), env=full_env, capture_output=True, timeout=timeout,
                           stdin=subprocess.DEVNULL, cwd=cwd)
        # Wine on a loaded machine now and then cannot make the hidden window SDL
        # starts with; that is wine's failure, not the launcher's, so it is tried once more.
        if not (WINE and attempt == 0 and p.returncode == 90 and b"Unable to create Helper Window" in p.stderr):
            break
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


class FakeEngine:
    """The stand-in engine of tests/fake_engine, built for the platform under test, so
    that a test starting it runs on Linux and under wine alike. It records the
    arguments it was started with and answers with the given bytes and exit code."""

    PROGRAM = FAKE_ENGINE

    def __init__(self, folder, stdout=b"", stderr=b"", exit_code=0, program=None):
        self.program = program or self.PROGRAM
        if self.program != self.PROGRAM:
            shutil.copy(self.PROGRAM, self.program)
        self._record = os.path.join(folder, "engine-argv.json")
        if os.path.exists(self._record):
            os.remove(self._record)
        self.env = {"KV_FAKE_ARGV_FILE": self._record, "KV_FAKE_EXIT": str(exit_code)}
        for name, data in (("KV_FAKE_STDOUT", stdout), ("KV_FAKE_STDERR", stderr)):
            self.env[name] = os.path.join(folder, name.lower() + ".txt")
            with open(self.env[name], "wb") as f:
                f.write(data)

    def command(self):
        """The --engine value that starts it."""
        return '"%s"' % self.program

    def _read(self):
        if not os.path.exists(self._record):
            return None
        with open(self._record, encoding="utf-8") as f:
            return json.load(f)

    def received(self):
        """The arguments of its last run, the program first; None when it did not run."""
        record = self._read()
        return record[0] if record else None

    def command_line(self):
        """On Windows, the command line it was given before splitting it."""
        record = self._read()
        return record[1] if record and len(record) > 1 else ""

    def had_console_window(self):
        """On Windows, whether its last run was given a console window of its own."""
        record = self._read()
        return record[2] if record and len(record) > 2 else None


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat, width, height, colour = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB or RGBA"
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        prev = line
    return width, height, rows
