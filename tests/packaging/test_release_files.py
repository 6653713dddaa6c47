"""What ./dev release publishes: the same bytes from the same commit, the
programs without their debug information and the debug files that match them,
and a release list the launcher's release check and symbols download read."""
import json
import os
import subprocess
import sys
import tarfile
import unittest
import zipfile

from tests.packaging.dist import (A, A_AGAIN, B, FONTS, LANGUAGES, NEXT, RELEASE, SERVE, SOURCE, asset, identity, needs_releases,
                                  release_list, scratch, sha256, unpack)

KINDS = ["windows", "setup", "linux", "symbols", "deb"]


def sections(path, objdump="objdump"):
    out = subprocess.run([objdump, "-h", path], capture_output=True, text=True, check=True).stdout
    return {line.split()[1] for line in out.splitlines() if line.strip()[:1].isdigit()}


@needs_releases
class ReproducibleTest(unittest.TestCase):
    def test_two_runs_of_one_commit_give_the_same_bytes(self):
        names = sorted(os.listdir(A))
        self.assertEqual(names, sorted(os.listdir(A_AGAIN)))
        self.assertEqual(len(names), 7, names)
        for name in names:
            with self.subTest(name):
                self.assertEqual(sha256(os.path.join(A, name)), sha256(os.path.join(A_AGAIN, name)))

    def test_archives_list_their_entries_sorted_with_one_time(self):
        # What makes the bytes repeat: each archive's order and times come from the commit, never the clock.
        with zipfile.ZipFile(asset(A, RELEASE, "windows")) as z:
            infos = z.infolist()
        with tarfile.open(asset(A, RELEASE, "linux")) as t:
            members = t.getmembers()
        deb = subprocess.run(["dpkg-deb", "--fsys-tarfile", asset(A, RELEASE, "deb")], capture_output=True,
                             check=True).stdout
        import io
        with tarfile.open(fileobj=io.BytesIO(deb)) as t:
            deb_members = t.getmembers()
        cases = [("zip", [i.filename for i in infos], {i.date_time for i in infos}, set()),
                 ("tar", [m.name for m in members], {m.mtime for m in members}, {(m.uid, m.gid) for m in members}),
                 ("deb", [m.name for m in deb_members], {m.mtime for m in deb_members},
                  {(m.uid, m.gid) for m in deb_members})]
        for kind, names, times, owners in cases:
            with self.subTest(kind):
                self.assertEqual(len(times), 1, times)
                self.assertTrue(owners <= {(0, 0)}, owners)
                if kind != "deb":
                    self.assertEqual(names, sorted(names))


@needs_releases
class ContentsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.windows = unpack(asset(A, RELEASE, "windows"), scratch("windows"))
        cls.linux = unpack(asset(A, RELEASE, "linux"), scratch("linux"))
        cls.deb = unpack(asset(A, RELEASE, "deb"), scratch("deb"))
        cls.symbols = unpack(asset(A, RELEASE, "symbols"), scratch("symbols"))

    def test_the_windows_archive_holds_the_program_as_a_release_names_it(self):
        found = sorted(os.path.relpath(os.path.join(r, n), self.windows) for r, _, ns in os.walk(self.windows) for n in ns)
        self.assertEqual(found, sorted(["Korvane/Korvane-launcher.exe", "Korvane/Korvane-launcher.com"]
                                       + ["Korvane/fonts/" + f for f in FONTS] + ["Korvane/" + l for l in LANGUAGES]))

    def test_the_windows_programs_need_no_library_beside_them(self):
        # Linked statically: only Windows' own libraries are imported.
        for name in ("Korvane-launcher.exe", "Korvane-launcher.com"):
            with self.subTest(name):
                out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", os.path.join(self.windows, "Korvane", name)],
                                     capture_output=True, text=True, check=True).stdout
                imported = {l.split("DLL Name:")[1].strip().lower() for l in out.splitlines() if "DLL Name:" in l}
                self.assertIn("kernel32.dll", imported)
                self.assertFalse({d for d in imported if d.startswith(("lib", "sdl"))}, imported)

    def test_the_linux_archive_and_package_hold_the_program_fonts_desktop_entry_icons_and_metadata(self):
        shared = ["applications/example.korvane.Launcher.desktop", "metainfo/example.korvane.Launcher.metainfo.xml"]
        shared += ["icons/hicolor/%dx%d/apps/example.korvane.Launcher.png" % (s, s) for s in (16, 24, 32, 48, 64, 128, 256)]
        layouts = [("archive", self.linux, "korvane-launcher/", "korvane-launcher/share/"),
                   ("package", self.deb, "usr/lib/korvane-launcher/", "usr/share/")]
        for name, root, program, share in layouts:
            with self.subTest(name):
                for rel in ([program + "korvane-launcher"] + [program + "fonts/" + f for f in FONTS]
                            + [program + l for l in LANGUAGES] + [share + s for s in shared]):
                    self.assertTrue(os.path.isfile(os.path.join(root, rel)), rel)
                self.assertTrue(os.access(os.path.join(root, program, "korvane-launcher"), os.X_OK))
        self.assertEqual(os.readlink(os.path.join(self.deb, "usr/bin/korvane-launcher")),
                         "../lib/korvane-launcher/korvane-launcher")

    def test_each_shipped_program_lacks_its_debug_information_and_matches_its_debug_file(self):
        programs = [(os.path.join(self.deb, "usr/lib/korvane-launcher/korvane-launcher"), "korvane-launcher.debug", "objdump"),
                    (os.path.join(self.linux, "korvane-launcher/korvane-launcher"), "korvane-launcher.debug", "objdump"),
                    (os.path.join(self.windows, "Korvane/Korvane-launcher.exe"), "Korvane-launcher.exe.debug",
                     "x86_64-w64-mingw32-objdump"),
                    (os.path.join(self.windows, "Korvane/Korvane-launcher.com"), "Korvane-launcher.com.debug",
                     "x86_64-w64-mingw32-objdump")]
        with open(os.path.join(self.symbols, "programs.json"), encoding="utf-8") as f:
            listed = json.load(f)
        self.assertEqual(sorted(listed), sorted({d for _, d, _ in programs}))
        for program, debug, objdump in programs:
            with self.subTest(os.path.basename(program)):
                shipped = sections(program, objdump)
                self.assertFalse({s for s in shipped if s.startswith(".debug_")}, shipped)
                self.assertIn(".gnu_debuglink", shipped)
                self.assertIn(".debug_info", sections(os.path.join(self.symbols, debug), objdump))
                self.assertEqual(identity(program), identity(os.path.join(self.symbols, debug)))
                self.assertEqual(identity(program), listed[debug]["id"])
        # The two Windows programs are two builds, each with its own identity.
        self.assertNotEqual(listed["Korvane-launcher.exe.debug"]["id"], listed["Korvane-launcher.com.debug"]["id"])


@needs_releases
class ReleaseListTest(unittest.TestCase):
    def test_sums_and_list_state_every_asset_digest_and_address(self):
        base = "file://" + os.path.join(SERVE, "download")
        for folder, release in ((A, RELEASE), (B, NEXT)):
            with self.subTest(release):
                with open(os.path.join(folder, "SHA256SUMS"), encoding="utf-8") as f:
                    sums = dict(reversed(line.split("  ")) for line in f.read().splitlines())
                files = sorted(n for n in os.listdir(folder) if n not in ("SHA256SUMS", "releases.json"))
                self.assertEqual(sorted(sums), files)
                for name in files:
                    self.assertEqual(sums[name], sha256(os.path.join(folder, name)), name)
                entry = release_list(folder)[0]
                self.assertEqual(entry["tag_name"], "launcher-v" + release)
                self.assertFalse(entry["draft"])
                self.assertEqual(sorted(a["name"] for a in entry["assets"]), sorted(files + ["SHA256SUMS"]))
                for a in entry["assets"]:
                    path = os.path.join(folder, a["name"])
                    self.assertEqual(a["digest"], "sha256:" + sha256(path))
                    self.assertEqual(a["size"], os.path.getsize(path))
                    self.assertEqual(a["browser_download_url"], "%s/launcher-v%s/%s" % (base, release, a["name"]))

    def test_the_next_list_goes_in_front_of_the_earlier_one(self):
        tags = [r["tag_name"] for r in release_list(B)]
        self.assertEqual(tags, ["launcher-v" + NEXT, "launcher-v" + RELEASE])
        self.assertEqual(release_list(B)[1], release_list(A)[0])

    def test_the_release_check_reads_the_list(self):
        uri = "file://" + os.path.join(B, "releases.json")
        cases = [(RELEASE, True), (NEXT, False)]
        for current, newer in cases:
            with self.subTest(current):
                done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "release", "kit.py"),
                                       "check-release", "--api", uri, "--current", current, "--allow-local"],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                status = json.loads(next(l for l in done.stdout.splitlines() if l.startswith("STATUS "))[7:])
                self.assertEqual((status["latest"], status["newer"]), (NEXT, newer))
                self.assertEqual(status["url"], release_list(B)[0]["html_url"])


if __name__ == "__main__":
    unittest.main()
