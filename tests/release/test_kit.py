import functools
import hashlib
import re
import http.server
import signal
import io
import json
import threading
import unittest
import warnings
import zipfile

from tests.release.support import REPO, TIMEOUT, EngineCase
import make_demo_kit

DEMO_DIGEST = (REPO / "tools" / "release" / "demo_kit.sha256").read_text().strip()


def declared_size(data, name, size):
    """The archive with the sizes that the headers declare for member name changed to size."""
    out = bytearray(data)
    for magic, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        at = out.find(magic)
        while at >= 0:
            name_at = at + (30 if magic == b"PK\x03\x04" else 46)
            if out[name_at:name_at + len(name)] == name.encode():
                out[at + offset:at + offset + 4] = size.to_bytes(4, "little")
                if magic == b"PK\x03\x04":
                    out[at + 18:at + 22] = size.to_bytes(4, "little")
                else:
                    out[at + 20:at + 24] = size.to_bytes(4, "little")
            at = out.find(magic, at + 4)
    return bytes(out)


def archive(members, manifest=True, release="0.4.3", links=(), extra=None):
    """Zip bytes of members (name: bytes), with a kit manifest of them unless told otherwise;
    extra members are left out of the manifest."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in dict(members, **(extra or {})).items():
            z.writestr(name, data)
        for name in links:
            info = zipfile.ZipInfo(name)
            info.external_attr = 0o120777 << 16
            z.writestr(info, "../../outside")
        if manifest:
            files = {n: hashlib.sha256(d).hexdigest() for n, d in members.items()}
            z.writestr("kit-manifest.json", json.dumps({"release": release, "files": files}))
    return buf.getvalue()


def twice(data, name, content):
    """The archive with one more member called name."""
    buf = io.BytesIO(data)
    with warnings.catch_warnings(), zipfile.ZipFile(buf, "a") as z:
        warnings.simplefilter("ignore")  # zipfile warns of the name it already holds
        z.writestr(name, content)
    return buf.getvalue()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class KitCase(EngineCase):
    def setUp(self):
        super().setUp()
        self.root = self.tmp / "launcher"
        self.root.mkdir()
        self.served = self.tmp / "served"
        self.served.mkdir()

    def serve(self):
        """An HTTP server on 127.0.0.1 for the served folder, for this test only."""
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                 functools.partial(QuietHandler, directory=str(self.served)))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(thread.join, 5)
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return "http://127.0.0.1:%d/" % server.server_address[1]

    def put(self, name, data):
        path = self.served / name
        path.write_bytes(data)
        return path.as_uri(), hashlib.sha256(data).hexdigest()

    def fetch(self, url, expect, *extra, env=None):
        return self.kit("fetch", "--root", self.root, "--expect", expect, "--url", url, "--stop-file", self.stop_file,
                        *extra, env=env)

    def status(self, command="status", expect=DEMO_DIGEST):
        done = self.kit(command, "--root", self.root, "--expect", expect)
        line = [l for l in done.stdout.splitlines() if l.startswith("STATUS ")][-1]
        return json.loads(line[len("STATUS "):]), done

    def installed_entries(self):
        return sorted(p.name for p in self.root.iterdir())

    def install_demo_kit(self):
        path, digest = make_demo_kit.make(self.served)
        self.ok(self.fetch(path.as_uri(), digest, "--allow-local"))
        return digest


class FetchTest(KitCase):
    def test_download_checks_and_installs(self):
        path, digest = make_demo_kit.make(self.served)
        done = self.ok(self.fetch(path.as_uri(), digest, "--allow-local"))
        steps = [dict(f.split("=") for f in l.split()[1:]) for l in done.stdout.splitlines() if l.startswith("PROGRESS ")]
        self.assertEqual(list(dict.fromkeys(s["name"] for s in steps)), ["download", "verify", "install"])
        pcts = [float(s["pct"]) for s in steps]
        self.assertEqual(pcts, sorted(pcts))
        self.assertEqual(done.stdout.splitlines()[-1], "RESULT ok=1 step=install release=0.4.3")
        self.assertEqual(self.installed_entries(), ["build-kit", "kit-installed.json", "kit-manifest.json"])
        self.assertEqual(self.status()[0], {"state": "ready", "release": "0.4.3"})
        self.assertEqual(self.status("verify")[1].returncode, 0)

    def test_download_over_http_on_this_machine(self):
        base = self.serve()
        _uri, digest = self.put("kit.zip", archive({"build-kit/a.txt": b"a"}))
        self.ok(self.fetch(base + "kit.zip", digest, "--allow-local"))
        self.assertEqual(self.status(expect=digest)[0]["state"], "ready")
        missing = self.fetch(base + "missing.zip", digest, "--allow-local")
        self.assertIn("404", missing.stdout)

    def test_addresses_outside_the_rules_are_refused(self):
        uri, digest = self.put("kit.zip", archive({"a.txt": b"a"}))
        cases = [("file without --allow-local", uri, digest, []),
                 ("http to another machine", "http://example.com/kit.zip", digest, ["--allow-local"]),
                 ("another scheme", "ftp://127.0.0.1/kit.zip", digest, ["--allow-local"]),
                 ("fingerprint that is no digest", uri, "1234", ["--allow-local"])]
        for name, url, expect, extra in cases:
            with self.subTest(name):
                lines = self.fetch(url, expect, *extra).stdout.splitlines()
                self.assertTrue(lines[-2].startswith("REASON "), lines)
                self.assertEqual(lines[-1].split()[:2], ["RESULT", "ok=0"])
                self.assertEqual(self.installed_entries(), [])

    def test_a_download_that_does_not_match_is_deleted_and_the_old_kit_stays(self):
        self.install_demo_kit()
        before = {p: p.read_bytes() for p in self.root.rglob("*") if p.is_file()}
        uri, _digest = self.put("other.zip", archive({"build-kit/port/VERSION": b"9.9.9\n"}))
        done = self.fetch(uri, DEMO_DIGEST, "--allow-local")
        lines = done.stdout.splitlines()
        self.assertEqual(lines[-1], "RESULT ok=0 step=verify")
        self.assertIn("does not match the fingerprint", lines[-2])
        self.assertEqual({p: p.read_bytes() for p in self.root.rglob("*") if p.is_file()}, before)

    def test_unsafe_or_inconsistent_archives_install_nothing(self):
        good = {"build-kit/a.txt": b"a"}
        cases = [("parent folder", archive(good, extra={"../evil.txt": b"x"}), "outside its folder"),
                 ("absolute path", archive(good, extra={"/evil.txt": b"x"}), "outside its folder"),
                 ("drive letter", archive(good, extra={"C:/evil.txt": b"x"}), "outside its folder"),
                 ("backslashes", archive(good, extra={"build-kit\\..\\..\\evil.txt": b"x"}), "outside its folder"),
                 ("manifest naming a path outside", archive(good, manifest=False, extra={"kit-manifest.json": json.dumps(
                     {"release": "0.4.3", "files": {"../evil.txt": "0" * 64}})}), "outside the kit"),
                 ("link", archive({"build-kit/a.txt": b"a"}, links=["build-kit/link"]), "link"),
                 ("no manifest", archive({"build-kit/a.txt": b"a"}, manifest=False), "kit-manifest.json"),
                 ("member shorter than it really is",
                  declared_size(archive({"build-kit/a.txt": b"a" * 4000}), "build-kit/a.txt", 100), "damaged"),
                 ("not a zip", b"PK\x03\x04 but not really", "not a readable zip"),
                 ("a name twice", twice(archive(good), "build-kit/a.txt", b"b"), "twice"),
                 ("a name twice in other case", twice(archive(good), "build-kit/A.TXT", b"b"), "twice")]
        for name, data, words in cases:
            with self.subTest(name):
                uri, digest = self.put("bad.zip", data)
                lines = self.fetch(uri, digest, "--allow-local").stdout.splitlines()
                self.assertEqual(lines[-1], "RESULT ok=0 step=install")
                self.assertIn(words, lines[-2])
                self.assertEqual(self.installed_entries(), [])
                self.assertFalse((self.tmp / "evil.txt").exists())

    def test_a_failure_while_unpacking_names_the_file_not_its_temporary_folder(self):
        uri, digest = self.put("kit.zip", archive({"build-kit/a.txt": b"a", "build-kit/a.txt/b.txt": b"b"}))
        lines = self.fetch(uri, digest, "--allow-local").stdout.splitlines()
        self.assertEqual(lines[-1], "RESULT ok=0 step=install")
        self.assertIn("already there (%s)" % (self.root / "build-kit" / "a.txt"), lines[-2])
        self.assertNotIn(".kit-", lines[-2])
        self.assertEqual(self.installed_entries(), [])

    def test_a_file_that_does_not_match_the_manifest_installs_nothing(self):
        data = archive({"build-kit/a.txt": b"a"})
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            manifest = z.read("kit-manifest.json")
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w") as z:
            z.writestr("build-kit/a.txt", b"tampered")
            z.writestr("kit-manifest.json", manifest)
        uri, digest = self.put("bad.zip", buf.getvalue())
        lines = self.fetch(uri, digest, "--allow-local").stdout.splitlines()
        self.assertIn("does not match its manifest", lines[-2])
        self.assertEqual(self.installed_entries(), [])

    def test_the_install_touches_only_the_files_of_the_kit(self):
        # The kit root is the launcher's own folder: the engine, the interpreter and the library live there too.
        own = {"tools/release/kit.py": b"engine", "tools/release/korvane_engine/__init__.py": b"engine",
               "python/python.exe": b"MZ", "library.json": b"{}", "tools/ninja.exe": b"old ninja"}
        for rel, data in own.items():
            (self.root / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.root / rel).write_bytes(data)
        uri, digest = self.put("kit.zip", archive({"tools/ninja.exe": b"new ninja", "build-kit/a.txt": b"a"},
                                                  extra={"python/python.exe": b"not in the manifest"}))
        self.ok(self.fetch(uri, digest, "--allow-local"))
        files = {p.relative_to(self.root).as_posix(): p.read_bytes() for p in self.root.rglob("*") if p.is_file()}
        self.assertEqual(files["tools/ninja.exe"], b"new ninja")
        self.assertEqual(files["build-kit/a.txt"], b"a")
        for rel in own.keys() - {"tools/ninja.exe"}:
            self.assertEqual(files[rel], own[rel], rel)
        self.assertEqual(sorted(files.keys() - own.keys()), ["build-kit/a.txt", "kit-installed.json", "kit-manifest.json"])
        self.assertEqual(self.status(expect=digest)[0]["state"], "ready")

    def test_an_install_that_cannot_finish_puts_everything_back(self):
        install = archive({"build-kit/a.txt": b"a", "build-kit/b.txt": b"b", "library.json": b"from the kit"})
        (self.root / "library.json").mkdir()  # a folder where the kit wants a file: the last move fails
        (self.root / "build-kit").mkdir()
        (self.root / "build-kit" / "a.txt").write_bytes(b"old a")
        uri, digest = self.put("kit.zip", install)
        lines = self.fetch(uri, digest, "--allow-local").stdout.splitlines()
        self.assertEqual(lines[-1], "RESULT ok=0 step=install")
        self.assertIn("nothing was installed", lines[-2])
        self.assertEqual(sorted(p.relative_to(self.root).as_posix() for p in self.root.rglob("*")),
                         ["build-kit", "build-kit/a.txt", "library.json"])
        self.assertEqual((self.root / "build-kit" / "a.txt").read_bytes(), b"old a")

    def test_a_stopped_download_installs_nothing(self):
        noise = hashlib.sha256(b"seed").digest() * (4 * 1024 * 1024 // 32)
        uri, digest = self.put("big.zip", archive({"build-kit/big.bin": noise}))
        env = dict(self.env, KV_KIT_PACE="30")
        proc = self.start_kit("fetch", "--root", self.root, "--expect", digest, "--url", uri, "--stop-file",
                              self.stop_file, "--allow-local", env=env)
        self.read_until(proc.stdout, lambda l: l.startswith("PROGRESS name=download") and not l.endswith("pct=0.0"))
        self.stop_file.touch()
        rest, _ = proc.communicate(timeout=TIMEOUT)
        self.assertEqual(rest.splitlines()[-2:], ["STOPPED download", "RESULT ok=0 step=cancelled"])
        self.assertEqual(self.installed_entries(), [])


class LeftoversTest(KitCase):
    """A run killed during a fetch leaves its download, its unpacked archive and its lock; the
    next fetch or status removes them, and never what a live run is using."""

    def plant_leftovers(self):
        staged = self.root / ".kit-install-k2j4h1" / "build-kit" / "port"
        staged.mkdir(parents=True)
        (staged / "a.txt").write_bytes(b"a" * 100)
        (self.root / ".kit-old-9x8y7z").mkdir()
        (self.root / ".kit-old-9x8y7z" / "0").write_bytes(b"old")
        for name in (".kit-download-abc123.part", ".kit-installed.json.0a1b2c3d.tmp", ".kit.lock"):
            (self.root / name).write_bytes(b"x" * 100)

    def own_files(self):
        own = {".kit-notes.txt": b"the user's", ".library.json.1234.tmp": b"another file's", "kit.lock": b"not ours"}
        for name, data in own.items():
            (self.root / name).write_bytes(data)
        return own

    def test_what_a_dead_run_left_goes_at_the_next_fetch_or_status(self):
        _uri, _digest = self.put("kit.zip", archive({"build-kit/a.txt": b"a"}))
        runs = [("status", lambda: self.status()), ("verify", lambda: self.status("verify")),
                ("fetch", lambda: self.ok(self.fetch(_uri, _digest, "--allow-local")))]
        for name, run in runs:
            with self.subTest(name):
                self.plant_leftovers()
                own = self.own_files()
                run()
                left = sorted(p.name for p in self.root.iterdir() if p.name.startswith(".kit"))
                self.assertEqual(left, [".kit-notes.txt"])
                for file_name, data in own.items():
                    self.assertEqual((self.root / file_name).read_bytes(), data)

    def test_a_kill_loop_during_installs_leaves_no_growing_leftovers(self):
        members = {"build-kit/part%03d.bin" % i: hashlib.sha256(b"%d" % i).digest() * 64 for i in range(600)}
        uri, digest = self.put("kit.zip", archive(members))
        killed_in_install = 0
        for _ in range(6):
            proc = self.start_kit("fetch", "--root", self.root, "--expect", digest, "--url", uri, "--stop-file",
                                  self.stop_file, "--allow-local")
            # Early in the unpacking: the 600 members take far longer than the kill.
            self.read_until(proc.stdout, lambda l: l.startswith("PROGRESS name=install pct=") and
                            float(l.split("pct=")[1]) > 90.4)
            proc.send_signal(signal.SIGKILL)
            proc.wait(TIMEOUT)
            left = [p.name for p in self.root.iterdir() if p.name.startswith(".kit-")]
            killed_in_install += any(n.startswith(".kit-install-") for n in left)
            # What one killed run leaves, never more: each run removes what the one before it left.
            self.assertLessEqual(len(left), 2, left)
        self.assertGreater(killed_in_install, 0)
        self.assertEqual(self.status(expect=digest)[0]["state"], "missing")
        self.assertEqual(self.installed_entries(), [])
        self.ok(self.fetch(uri, digest, "--allow-local"))
        self.assertEqual(self.installed_entries(), ["build-kit", "kit-installed.json", "kit-manifest.json"])

    def test_a_running_fetch_is_left_alone(self):
        noise = hashlib.sha256(b"seed").digest() * (2 * 1024 * 1024 // 32)
        uri, digest = self.put("big.zip", archive({"build-kit/big.bin": noise}))
        proc = self.start_kit("fetch", "--root", self.root, "--expect", digest, "--url", uri, "--stop-file",
                              self.stop_file, "--allow-local", env=dict(self.env, KV_KIT_PACE="3"))
        self.read_until(proc.stdout, lambda l: l.startswith("PROGRESS name=download") and not l.endswith("pct=0.0"))
        self.assertEqual(self.status(expect=digest)[0]["state"], "missing")
        second = self.fetch(uri, digest, "--allow-local")
        self.assertIn("under way", second.stdout)
        self.assertEqual(second.stdout.splitlines()[-1], "RESULT ok=0 step=download")
        rest, _ = proc.communicate(timeout=TIMEOUT)
        self.assertEqual(rest.splitlines()[-1], "RESULT ok=1 step=install release=0.4.3")
        self.assertEqual(self.installed_entries(), ["build-kit", "kit-installed.json", "kit-manifest.json"])


class StatusTest(KitCase):
    def test_states(self):
        self.assertEqual(self.status()[0], {"state": "missing", "release": ""})
        self.assertNotEqual(self.status("verify")[1].returncode, 0)
        self.install_demo_kit()
        manifest = self.root / "kit-manifest.json"
        version = self.root / "build-kit" / "port" / "VERSION"
        original = {p: p.read_bytes() for p in (manifest, version)}

        def older_release():
            doc = json.loads(manifest.read_text())
            doc["release"] = "0.4.2"
            manifest.write_text(json.dumps(doc))

        def outside_path():
            doc = json.loads(manifest.read_text())
            doc["files"]["../../etc/hosts"] = "0" * 64
            manifest.write_text(json.dumps(doc))

        cases = [("file changed", lambda: version.write_bytes(b"changed"), "ready", "damaged"),
                 ("file removed", lambda: version.unlink(), "damaged", "damaged"),
                 ("another release", older_release, "other", "other"),
                 ("manifest naming a path outside", outside_path, "damaged", "damaged"),
                 ("manifest not json", lambda: manifest.write_text("{"), "damaged", "damaged")]
        for name, spoil, quick, full in cases:
            with self.subTest(name):
                spoil()
                self.assertEqual(self.status()[0]["state"], quick)
                answer, done = self.status("verify")
                self.assertEqual(answer["state"], full)
                self.assertNotEqual(done.returncode, 0)
                self.assertTrue(any(l.startswith("REASON ") for l in done.stdout.splitlines()))
                for p, data in original.items():
                    p.write_bytes(data)
        self.assertEqual(self.status("verify")[0]["state"], "ready")
        self.assertEqual(self.status(expect="f" * 64)[0]["state"], "other")


class ReleaseTest(KitCase):
    def check(self, releases, current="0.4.3"):
        uri, _ = self.put("releases.json", json.dumps(releases).encode())
        return self.kit("check-release", "--api", uri, "--current", current, "--allow-local")

    def answer(self, done):
        self.ok(done)
        return json.loads(done.stdout.splitlines()[-1][len("STATUS "):])

    def test_newest_release(self):
        demo = json.loads((REPO / "demo" / "releases.json").read_text())
        page = "https://github.com/korvane-demo/korvane/releases/tag/launcher-v0.4.4"
        rel = lambda tag, **kw: dict({"tag_name": tag, "html_url": "https://example.invalid/" + tag}, **kw)
        cases = [("the demo list", demo, "0.4.3", {"latest": "0.4.4", "newer": True, "url": page}),
                 ("already newest", demo, "0.4.4", {"latest": "0.4.4", "newer": False, "url": page}),
                 ("empty list", [], "0.4.3", {"latest": "", "newer": False, "url": ""}),
                 ("drafts and pre-releases skipped",
                  [rel("launcher-v0.4.3"), rel("launcher-v0.9.0", draft=True), rel("launcher-v0.5.0", prerelease=True)],
                  "0.4.3", {"latest": "0.4.3", "newer": False, "url": "https://example.invalid/launcher-v0.4.3"}),
                 ("numbers, not text, decide", [rel("v0.4.10"), rel("v0.4.9")], "0.4.3",
                  {"latest": "0.4.10", "newer": True, "url": "https://example.invalid/v0.4.10"}),
                 ("tags without a version skipped", [rel("nightly"), rel("kit-2025")], "0.4.3",
                  {"latest": "", "newer": False, "url": ""}),
                 ("four parts are no version", [rel("launcher-v0.4.3.0")], "0.4.3",
                  {"latest": "", "newer": False, "url": ""}),
                 ("digits of other scripts are no version", [rel("launcher-v0.\u0665.0")], "0.4.3",
                  {"latest": "", "newer": False, "url": ""}),
                 ("a suffix makes a pre-release", [rel("launcher-v0.5.0-rc1"), rel("launcher-v0.4.3")], "0.4.3",
                  {"latest": "0.4.3", "newer": False, "url": "https://example.invalid/launcher-v0.4.3"}),
                 ("a pre-release launcher hears of its release", [rel("launcher-v0.5.0")], "0.5.0-rc1",
                  {"latest": "0.5.0", "newer": True, "url": "https://example.invalid/launcher-v0.5.0"}),
                 ("and of a later pre-release", [rel("launcher-v0.5.0-rc2", prerelease=True)], "0.5.0-rc1",
                  {"latest": "0.5.0-rc2", "newer": True, "url": "https://example.invalid/launcher-v0.5.0-rc2"})]
        for name, releases, current, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.answer(self.check(releases, current)), expected)

    def test_repository_address_gets_the_list_of_releases(self):
        base = self.serve()
        (self.served / "repos" / "korvane").mkdir(parents=True)
        (self.served / "repos" / "korvane" / "releases").write_text(json.dumps([{"tag_name": "launcher-v1.0.0"}]))
        done = self.kit("check-release", "--api", base + "repos/korvane", "--current", "0.4.3", "--allow-local")
        self.assertEqual(self.answer(done)["latest"], "1.0.0")

    def test_unreadable_lists(self):
        cases = [("not json", b"<html>rate limited</html>", "not JSON"),
                 ("an error answer", b'{"message": "Not Found"}', "Not Found"),
                 ("a pre-release mark in words", json.dumps([{"tag_name": "v0.9.0", "prerelease": "true"}]).encode(),
                  "prerelease"),
                 ("an entry that is no release", b'[{"tag_name": "v0.4.4"}, 7]', "not a release"),
                 ("nested too deeply", b"[" * 100000 + b"]" * 100000, "nested")]
        for name, data, words in cases:
            with self.subTest(name):
                uri, _ = self.put("releases.json", data)
                self.refused(self.kit("check-release", "--api", uri, "--current", "0.4.3", "--allow-local"), words)
        self.refused(self.kit("check-release", "--api", uri, "--current", "0.4.3"), "https://")
        uri, _ = self.put("releases.json", b'[{"tag_name": "v0.4.4"}]')
        for current in ("0.4", "0.4.3\n", "0.\u0664.3"):
            with self.subTest(current=current):
                self.refused(self.kit("check-release", "--api", uri, "--current", current, "--allow-local"), "0.4.3")


class SymbolsTest(KitCase):
    def symbols(self, data, *check, exe=None):
        """The symbols command on an archive of data, checked against its own digest unless told otherwise."""
        uri, digest = self.put("symbols.zip", data)
        return self.kit("symbols", "--exe", exe or self.root / "launcher.exe", "--url", uri, "--allow-local",
                        *(check or ("--expect", digest)))

    def release_list(self, assets, *older):
        """A release list whose newest release holds assets, followed by releases holding older."""
        releases = [{"tag_name": "launcher-v0.4.%d" % (3 + len(older) - i), "assets": a}
                    for i, a in enumerate((assets,) + older)]
        uri, _ = self.put("releases-%d.json" % len(list(self.served.glob("releases-*"))), json.dumps(releases).encode())
        return uri

    def test_debug_information_lands_next_to_the_program(self):
        make_demo_kit.make(self.served)
        uri = (self.served / make_demo_kit.SYMBOLS_NAME).as_uri()
        releases = (REPO / "demo" / "releases.json").as_uri()
        self.ok(self.kit("symbols", "--exe", self.root / "launcher.exe", "--url", uri, "--api", releases, "--allow-local"))
        self.assertEqual(self.installed_entries(), ["Korvane-launcher.debug"])

    def test_only_the_launchers_own_debug_files_are_placed(self):
        own = {"launcher": b"ELF", "tools/release/kit.py": b"engine", "python/python.exe": b"MZ", "library.json": b"{}"}
        for rel, data in own.items():
            (self.root / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.root / rel).write_bytes(data)
        members = {rel: b"from the archive" for rel in own}
        # A release's archive names the programs' debug files after the programs, .exe and .com included.
        placed = {"launcher.pdb": b"pdb", "Korvane-launcher.exe.debug": b"gui", "Korvane-launcher.com.debug": b"console",
                  "korvane-launcher.debug": b"linux"}
        members.update(placed)
        members.update({"tools/launcher.pdb": b"nested", "readme.debug": b"other", "readme.exe.debug": b"other",
                        "launcher.txt": b"not debug", "launcher.bat.debug": b"no program"})
        self.ok(self.symbols(archive(members, manifest=False), exe=self.root / "launcher"))
        files = {p.relative_to(self.root).as_posix(): p.read_bytes() for p in self.root.rglob("*") if p.is_file()}
        self.assertEqual(files, dict(own, **placed))

    def test_nothing_is_placed_before_the_digest_matches(self):
        data = archive({"launcher.pdb": b"pdb"}, manifest=False)
        good = hashlib.sha256(data).hexdigest()
        asset = lambda **kw: dict({"name": "symbols.zip"}, **kw)
        address = (self.served / "symbols.zip").as_uri()
        other = "sha256:" + "0" * 64
        cases = [("the list states it", ["--api", self.release_list([asset(digest="sha256:" + good)])], None),
                 ("its release, told by its address, after another one", ["--api", self.release_list(
                     [asset(digest=other, browser_download_url=address + "?other")],
                     [asset(digest="sha256:" + good, browser_download_url=address)])], None),
                 ("by name, when every release states the same", ["--api", self.release_list(
                     [asset(digest="sha256:" + good)], [asset(digest="sha256:" + good)])], None),
                 ("by name, when releases state different ones", ["--api", self.release_list(
                     [asset(digest=other)], [asset(digest="sha256:" + good)])], "different SHA-256s"),
                 ("the list states another", ["--api", self.release_list([asset(digest="sha256:" + "0" * 64)])],
                  "does not match"),
                 ("the list states none", ["--api", self.release_list([asset()])], "states no SHA-256"),
                 ("the list lacks the file", ["--api", self.release_list([])], "does not list symbols.zip"),
                 ("another digest given", ["--expect", "f" * 64], "does not match"),
                 ("nothing to check against", ["--expect", ""], "cannot be checked")]
        for name, check, words in cases:
            with self.subTest(name):
                done = self.symbols(data, *check)
                if words is None:
                    self.ok(done)
                    self.assertEqual(self.installed_entries(), ["launcher.pdb"])
                    (self.root / "launcher.pdb").unlink()
                else:
                    self.refused(done, words)
                    self.assertEqual(self.installed_entries(), [])

    def test_what_a_dead_run_left_goes_at_the_next_run(self):
        (self.root / ".symbols-abc123.part").write_bytes(b"x" * 100)
        (self.root / ".symbols-k2j4h1").mkdir()
        (self.root / ".symbols-k2j4h1" / "launcher.pdb").write_bytes(b"x")
        (self.root / ".symbols.lock").write_bytes(b"")
        (self.root / ".symbols-notes").mkdir()
        self.ok(self.symbols(archive({"launcher.pdb": b"pdb"}, manifest=False)))
        self.assertEqual(self.installed_entries(), ["launcher.pdb"])

    def test_refusals_place_nothing(self):
        cases = [("member outside", archive({"../launcher.pdb": b"x"}, manifest=False), "outside its folder"),
                 ("no debug file", archive({"readme.txt": b"x"}, manifest=False), "no debug information"),
                 ("debug file of another program", archive({"game.pdb": b"x"}, manifest=False), "no debug information"),
                 ("not a zip", b"nothing", "not a readable zip"),
                 ("a name twice", twice(archive({"launcher.pdb": b"x"}, manifest=False), "launcher.pdb", b"y"), "twice"),
                 ("a name twice in other case", twice(archive({"launcher.pdb": b"x"}, manifest=False), "Launcher.PDB",
                                                      b"y"), "twice")]
        for name, data, words in cases:
            with self.subTest(name):
                self.refused(self.symbols(data), words)
                self.assertEqual(self.installed_entries(), [])
        self.refused(self.symbols(archive({"a.pdb": b"x"}), exe=self.tmp / "nowhere" / "launcher.exe"), "does not exist")


class DemoKitTest(KitCase):
    def test_the_demo_kit_is_the_same_every_time_and_matches_the_fingerprint(self):
        first, digest = make_demo_kit.make(self.tmp / "one")
        second, again = make_demo_kit.make(self.tmp / "two")
        self.assertEqual(first.read_bytes(), second.read_bytes())
        self.assertEqual((digest, again), (DEMO_DIGEST, DEMO_DIGEST))
        self.assertEqual(hashlib.sha256(first.read_bytes()).hexdigest(), DEMO_DIGEST)
        printed = self.run_script(REPO / "scripts" / "make_demo_kit.py", [self.tmp / "three"])
        self.assertEqual(printed.stdout, DEMO_DIGEST + "\n")

    def test_the_demo_release_list_states_the_digest_of_the_demo_symbols(self):
        demo = json.loads((REPO / "demo" / "releases.json").read_text())
        stated = [a.get("digest") for r in demo for a in r["assets"] if a["name"] == make_demo_kit.SYMBOLS_NAME]
        self.assertEqual(stated, ["sha256:" + hashlib.sha256(make_demo_kit.symbols_archive()).hexdigest()])

    def test_the_launcher_expects_the_demo_kit(self):
        header = (REPO / "src" / "kit" / "build_kit.h").read_text()
        found = re.search(r'kKitFingerprint = "([0-9a-f]{64})"', header)
        self.assertIsNotNone(found, "no fingerprint constant in build_kit.h")
        self.assertEqual(found.group(1), make_demo_kit.make(self.tmp / "kit")[1])


if __name__ == "__main__":
    unittest.main()
