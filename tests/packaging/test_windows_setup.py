"""The Windows setup program under wine, each case in a private copy of the
set-up's wine prefix: it installs silently for the user (or for everyone), its
Start menu shortcut points at the program, the installed launcher takes a
capture, an upgrade over the earlier release keeps the player's library, kit
and games, and the uninstaller removes the program, its shortcuts and its
"Apps & features" entry and keeps the player's data unless asked."""
import glob
import os
import re
import shutil
import struct
import subprocess
import unittest

from tests.cli.launcher_run import read_png
from tests.packaging.dist import FONTS, LANGUAGES, NEXT, RELEASE, A, B, asset, needs_releases, scratch, sha256, unpack

WINE = os.environ.get("KV_WINE_LOADER", "")
WINESERVER = os.environ.get("KV_WINESERVER", "")
PREFIX = os.environ.get("KV_WINE_PREFIX", "")
KEY = r"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane"
# What a player's launcher and engine leave in a per-user install folder.
PLAYER_DATA = {"library.json": b'{"games": [], "prefs": {"theme": "dark"}}\n',
               "kit-manifest.json": b'{"release": "x", "files": {}}\n',
               "kit/tools/cmake.exe": b"MZ kit file",
               "games/flint/flint.exe": b"MZ built game",
               "saves/flint/slot1.dat": b"save",
               "logs/flint-build.log": b"built\n"}


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def shortcut_target(path):
    """The local path a .lnk file points at (its LinkInfo's base path)."""
    with open(path, "rb") as f:
        data = f.read()
    flags, = struct.unpack_from("<I", data, 0x14)
    pos = 0x4C
    if flags & 0x1:  # an item ID list comes first
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x2:
        header_size, = struct.unpack_from("<I", data, pos + 4)
        base_at, = struct.unpack_from("<I", data, pos + 16)
        if header_size >= 0x24:
            wide_at, = struct.unpack_from("<I", data, pos + 28)
            if wide_at:
                text = data[pos + wide_at:].decode("utf-16-le", "replace")
                return text.split("\0", 1)[0]
        return data[pos + base_at:].split(b"\0", 1)[0].decode("latin-1")
    found = re.search(r"[A-Za-z]:\\[^\0]*?\.exe", data.decode("utf-16-le", "replace"))
    return found.group(0) if found else ""


def registry_key(reg_file, key):
    """The values of one key of a wine registry file, or None when it is not there."""
    with open(reg_file, encoding="utf-8", errors="replace") as f:
        text = f.read()
    header = "\n[" + key + "]"
    at = text.find(header)
    if at < 0:
        return None
    values = {}
    for line in text[at + len(header):].split("\n\n", 1)[0].splitlines()[1:]:
        m = re.match(r'"([^"]+)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))', line)
        if m:
            values[m.group(1)] = (m.group(2).replace("\\\\", "\\").replace('\\"', '"') if m.group(3) is None
                                  else int(m.group(3), 16))
    return values


class Prefix:
    """A private copy of the wine prefix, and programs run in it."""

    def __init__(self):
        self.path = os.path.join(scratch("wine"), "prefix")
        shutil.copytree(PREFIX, self.path, symlinks=True)
        self.env = dict(os.environ, WINEPREFIX=self.path, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        SDL_VIDEODRIVER="dummy", SDL_XINPUT_ENABLED="0")
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        users = glob.glob(os.path.join(self.path, "drive_c", "users", "*", "AppData", "Local"))
        self.user = os.path.dirname(os.path.dirname(next(u for u in users if "/Public/" not in u)))
        self.local = os.path.join(self.user, "AppData", "Local")

    def run(self, *args):
        done = subprocess.run(["setarch", "x86_64", "-R", WINE] + list(args), env=self.env, capture_output=True,
                              timeout=300, stdin=subprocess.DEVNULL)
        self.settle()
        return done

    def settle(self):
        """Waits for every program of the prefix (an uninstaller goes on in a copy of itself) and the registry."""
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=300)

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, capture_output=True)
        shutil.rmtree(os.path.dirname(self.path), ignore_errors=True)

    def drive_c(self, *parts):
        return os.path.join(self.path, "drive_c", *parts)


@needs_releases
@unittest.skipUnless(WINE and WINESERVER and PREFIX, "needs wine and the set-up's prefix")
class WindowsSetupTest(unittest.TestCase):
    def setUp(self):
        self.prefix = Prefix()
        self.addCleanup(self.prefix.close)

    def install(self, release_folder, release, *options):
        done = self.prefix.run(asset(release_folder, release, "setup"), "/S", *options)
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))

    def programs(self, folder):
        return [os.path.join(folder, n) for n in ["Korvane-launcher.exe", "Korvane-launcher.com", "Uninstall.exe"]
                + ["fonts/" + f for f in FONTS] + LANGUAGES]

    def assert_installed(self, folder, reg_file, release, start_menu, desktop, desktop_wanted=True):
        for path in self.programs(folder):
            self.assertTrue(os.path.isfile(path), path)
        entry = registry_key(reg_file, KEY)
        self.assertIsNotNone(entry, "no Apps & features entry")
        where = entry["InstallLocation"]
        self.assertEqual(entry["DisplayName"], "Korvane")
        self.assertEqual(entry["DisplayVersion"], release)
        self.assertEqual(entry["DisplayIcon"], '"%s\\Korvane-launcher.exe",0' % where)
        self.assertEqual(entry["UninstallString"], '"%s\\Uninstall.exe"' % where)
        self.assertEqual(entry["QuietUninstallString"], '"%s\\Uninstall.exe" /S' % where)
        shipped = sum(os.path.getsize(p) for p in self.programs(folder) if not p.endswith("Uninstall.exe"))
        self.assertEqual(entry["EstimatedSize"], (shipped + 1023) // 1024)
        self.assertEqual(shortcut_target(start_menu).lower(), (where + "\\Korvane-launcher.exe").lower())
        self.assertEqual(os.path.isfile(desktop), desktop_wanted, desktop)
        return entry

    def uninstall(self, entry, *options):
        # As a script would: the entry's quiet command.
        program = entry["QuietUninstallString"].split('"')[1]
        done = self.prefix.run(program, "/S", *options)
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))

    def test_install_for_the_user_start_upgrade_and_uninstall_keep_the_players_data(self):
        folder = os.path.join(self.prefix.local, "Programs", "Korvane")
        user_reg = os.path.join(self.prefix.path, "user.reg")
        start_menu = os.path.join(self.prefix.user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                  "Programs", "Korvane.lnk")
        desktop = os.path.join(self.prefix.user, "Desktop", "Korvane.lnk")
        self.install(A, RELEASE)
        self.assert_installed(folder, user_reg, RELEASE, start_menu, desktop)

        # The installed launcher starts and takes a capture.
        out = os.path.join(os.path.dirname(self.prefix.path), "library.png")
        done = self.prefix.run(os.path.join(folder, "Korvane-launcher.exe"), "--screenshot", windows_path(out),
                               "--screen", "library", "--size", "640x400")
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        self.assertEqual(read_png(out)[:2], (640, 400))

        for rel, data in PLAYER_DATA.items():
            os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
            with open(os.path.join(folder, rel), "wb") as f:
                f.write(data)
        self.install(B, NEXT)
        entry = self.assert_installed(folder, user_reg, NEXT, start_menu, desktop)
        shipped = unpack(asset(B, NEXT, "windows"), scratch("next"))
        self.assertEqual(sha256(os.path.join(folder, "Korvane-launcher.exe")),
                         sha256(os.path.join(shipped, "Korvane", "Korvane-launcher.exe")))
        for rel, data in PLAYER_DATA.items():
            with open(os.path.join(folder, rel), "rb") as f:
                self.assertEqual(f.read(), data, rel + " changed in the upgrade")

        self.uninstall(entry)
        for path in self.programs(folder) + [start_menu, desktop]:
            self.assertFalse(os.path.exists(path), path + " is still there")
        self.assertIsNone(registry_key(user_reg, KEY), "the Apps & features entry is still there")
        for rel, data in PLAYER_DATA.items():
            with open(os.path.join(folder, rel), "rb") as f:
                self.assertEqual(f.read(), data, rel + " was not kept")

    def test_uninstall_asked_to_remove_the_players_data(self):
        folder = os.path.join(self.prefix.local, "Programs", "Korvane")
        user_data = os.path.join(self.prefix.local, "Korvane", "library.json")
        self.install(A, RELEASE)
        for rel, data in PLAYER_DATA.items():
            os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
            with open(os.path.join(folder, rel), "wb") as f:
                f.write(data)
        os.makedirs(os.path.dirname(user_data), exist_ok=True)
        with open(user_data, "wb") as f:
            f.write(b"{}")
        entry = registry_key(os.path.join(self.prefix.path, "user.reg"), KEY)
        self.uninstall(entry, "/REMOVEDATA")
        self.assertFalse(os.path.exists(folder), os.listdir(folder) if os.path.isdir(folder) else "")
        self.assertFalse(os.path.exists(os.path.dirname(user_data)))

    def test_install_for_everyone_under_program_files(self):
        folder = self.prefix.drive_c("Program Files", "Korvane")
        start_menu = self.prefix.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Korvane.lnk")
        desktop = os.path.join(self.prefix.drive_c("users", "Public", "Desktop"), "Korvane.lnk")
        system_reg = os.path.join(self.prefix.path, "system.reg")
        self.install(A, RELEASE, "/ALLUSERS", "/DESKTOP=no")
        entry = self.assert_installed(folder, system_reg, RELEASE, start_menu, desktop, desktop_wanted=False)
        self.assertIsNone(registry_key(os.path.join(self.prefix.path, "user.reg"), KEY))
        self.uninstall(entry)
        for path in self.programs(folder) + [start_menu]:
            self.assertFalse(os.path.exists(path), path + " is still there")
        self.assertIsNone(registry_key(system_reg, KEY))


if __name__ == "__main__":
    unittest.main()
