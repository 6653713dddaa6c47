"""Shared fixtures: a temporary home for each test, the two scripts run as the launcher runs
them, and small worlds of game files."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
CATALOG = REPO / "tools" / "release" / "catalog.py"
KIT = REPO / "tools" / "release" / "kit.py"
for extra in (REPO / "tools" / "release", REPO / "scripts"):
    if str(extra) not in sys.path:
        sys.path.insert(0, str(extra))

import make_demo_world as world  # noqa: E402

TIMEOUT = 60
# Without site-packages: starts faster, and an import from outside the standard library fails.
PYTHON = [sys.executable, "-S"]


class EngineCase(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="kv-engine-")).resolve()
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.library = self.tmp / "library.json"
        self.stop_file = self.tmp / ".build.stop"
        self.env = dict(os.environ)
        for key in list(self.env):
            if key.startswith(("KV_ENGINE_", "KV_GAME_", "KV_KIT_")):
                del self.env[key]
        self.env.update({"KV_ENGINE_PACE": "0.1", "KV_ENGINE_USUAL_PLACES": "",
                         "KV_ENGINE_DATA": str(self.tmp / "data"), "KV_ENGINE_SHARED": str(self.tmp / "shared"),
                         "KV_GAME_SECONDS": "0.05"})

    # -- running the scripts ----------------------------------------------------------
    def run_script(self, script, args, env=None, **kw):
        return subprocess.run(PYTHON + [str(script)] + [str(a) for a in args], env=env or self.env,
                              capture_output=True, text=True, timeout=TIMEOUT, stdin=subprocess.DEVNULL, **kw)

    def catalog(self, *args, env=None):
        return self.run_script(CATALOG, args, env)

    def kit(self, *args, env=None):
        return self.run_script(KIT, args, env)

    def start(self, script, args, env=None):
        """The script running in the background, its output readable line by line."""
        proc = subprocess.Popen(PYTHON + [str(script)] + [str(a) for a in args], env=env or self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        self.addCleanup(self._reap, proc)
        return proc

    def start_catalog(self, *args, env=None):
        return self.start(CATALOG, args, env)

    def start_kit(self, *args, env=None):
        return self.start(KIT, args, env)

    @staticmethod
    def _reap(proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait(TIMEOUT)
        for stream in (proc.stdout, proc.stderr):
            if stream:
                stream.close()

    def ok(self, done):
        self.assertEqual(done.returncode, 0, "stdout:\n%s\nstderr:\n%s" % (done.stdout, done.stderr))
        return done

    def refused(self, done, *words):
        """A refusal: non-zero exit and a last line that is one sentence naming words,
        behind "REASON " for the jobs (build, play) and the kit script, bare for the short runs."""
        self.assertNotEqual(done.returncode, 0, done.stdout)
        last = done.stdout.rstrip("\n").split("\n")[-1]
        args = [str(a) for a in done.args] if isinstance(done.args, (list, tuple)) else []
        job = len(args) > 3 and (args[2].endswith("kit.py") or args[3] in ("build", "play"))
        self.assertEqual(last.startswith("REASON "), job, "last line was %r" % last)
        self.assertTrue(last.endswith("."), "last line was %r" % last)
        for w in words:
            self.assertIn(w, last)
        return last

    @staticmethod
    def read_until(stream, predicate, limit=TIMEOUT):
        """Lines of stream up to and including the first one for which predicate holds."""
        lines = []
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            line = stream.readline()
            if not line:
                break
            lines.append(line.rstrip("\n"))
            if predicate(lines[-1]):
                return lines
        raise AssertionError("no such line; got: %s" % lines[-20:])

    # -- the library ------------------------------------------------------------------
    def doc(self):
        return json.loads(self.library.read_text(encoding="utf-8"))

    def game(self, game_id):
        for g in self.doc()["games"]:
            if g["id"] == game_id:
                return g
            for c in g.get("children", []):
                if c["id"] == game_id:
                    return c
        raise AssertionError("no record for %s" % game_id)

    def add_location(self, name, folder):
        self.ok(self.catalog("set-location", "--library", self.library, name, folder, "--add"))

    # -- small worlds -----------------------------------------------------------------
    def ember_world(self, version="01.00", update="01.02", eboot=True):
        """Ember's disc in a library folder, its update in an RPCS3 install; both added."""
        games, rpcs3 = self.tmp / "Games", self.tmp / "RPCS3"
        usrdir = {"EBOOT.BIN": world.make_self()}
        if eboot:
            usrdir["EBOOT.elf"] = world.elf("ember")
        disc = world.write_disc_folder(games / "Ember", "KVUS30101", "BRAKKUS EMBER TIDE", version, usrdir)
        if update:
            world.write_installed(rpcs3, "KVUS30101", "BRAKKUS EMBER TIDE", update)
        else:
            (rpcs3 / "dev_hdd0").mkdir(parents=True, exist_ok=True)
        self.add_location("library_folders", games)
        self.add_location("rpcs3_folders", rpcs3)
        return disc

    def built_ember(self):
        self.ember_world()
        self.ok(self.catalog("build", "--library", self.library, "--game", "ember", "--stop-file", self.stop_file))
        return self.game("ember")["build"]
