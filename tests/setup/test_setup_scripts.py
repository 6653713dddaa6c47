"""The set-up scripts on a machine that lacks every package, with stand-ins for
apt-get, dpkg-query and sudo that record what they were asked. The machine's
own package tools are never touched."""
import os
import subprocess
import tempfile
import time
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = os.path.join(SOURCE, "scripts")

# Each stand-in appends its arguments to $STANDIN_LOG. apt-get succeeds for the
# machine's own lists; with the scripts' private lists it behaves as
# $STANDIN_LISTS says: "whole" reads both suites, "partial" only the first
# before it fails, anything else fails at once.
STANDINS = {
    "apt-get": """#!/bin/sh
printf 'apt-get %s\\n' "$*" >>"$STANDIN_LOG"
lists=""
for a in "$@"; do case "$a" in Dir::State::Lists=*) lists=${a#Dir::State::Lists=};; esac; done
[ -n "$lists" ] || exit 0
case "${STANDIN_LISTS:-}" in
  whole) touch "$lists/x_dists_trixie_main_source_Sources" "$lists/x_dists_sid_main_source_Sources"; exit 0;;
  partial) touch "$lists/x_dists_trixie_main_source_Sources"; exit 100;;
  *) exit 100;;
esac
""",
    # Says nothing of any package, as for one never installed.
    "dpkg-query": """#!/bin/sh
printf 'dpkg-query %s\\n' "$*" >>"$STANDIN_LOG"
exit 1
""",
    "sudo": """#!/bin/sh
printf 'sudo %s\\n' "$*" >>"$STANDIN_LOG"
exec "$@"
""",
    # Not root, so that installing goes through sudo.
    "id": """#!/bin/sh
if [ "$1" = -u ]; then echo 1000; else exec /usr/bin/id "$@"; fi
""",
    "pkg-config": "#!/bin/sh\nexit 1\n",
    # What the Windows set-up looks for once its packages are in.
    "x86_64-w64-mingw32-g++-posix": "#!/bin/sh\nexit 0\n",
    "wine64": "#!/bin/sh\nexit 0\n",
    "wineserver": "#!/bin/sh\nexit 0\n",
}

LISTS_FAILED = "could not read the source package lists"


class StandIns:
    def __init__(self, root):
        self.bin = os.path.join(root, "bin")
        self.cache = os.path.join(root, "cache")
        self.log = os.path.join(root, "calls.log")
        os.makedirs(self.bin)
        os.makedirs(self.cache)
        for name, text in STANDINS.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)

    def run(self, argv, lists="fail"):
        open(self.log, "w").close()
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"], KV_CACHE=self.cache,
                   STANDIN_LOG=self.log, STANDIN_LISTS=lists)
        done = subprocess.run(argv, env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
        with open(self.log) as f:
            return done, f.read().splitlines()


class InstallBranchTest(unittest.TestCase):
    """Every package missing: each script installs them all through sudo and
    goes on to its next step, the private source lists, where the stand-in
    stops it."""

    def test_each_script_installs_every_missing_package_and_goes_on(self):
        def windows_ready(cache):
            # The Windows set-up needs the main set-up's preload first.
            with open(os.path.join(cache, "deps.cmake"), "w") as f:
                f.write('set(KV_IMGUI_DIR "/x" CACHE PATH "")\n')

        for script, prepare in [("setup.sh", None), ("setup_windows.sh", windows_ready)]:
            with self.subTest(script=script), tempfile.TemporaryDirectory() as root:
                standins = StandIns(root)
                if prepare:
                    prepare(standins.cache)
                done, calls = standins.run(["bash", os.path.join(SCRIPTS, script)])
                self.assertNotIn("command not found", done.stderr)
                last = done.stderr.strip().splitlines()[-1]
                self.assertIn(LISTS_FAILED, last, done.stderr)

                asked = [c.split()[-1] for c in calls if c.startswith("dpkg-query ")]
                self.assertTrue(asked, calls)
                sudo = [c.split() for c in calls if c.startswith("sudo ")]
                self.assertEqual([c[1:3] for c in sudo], [["apt-get", "update"], ["apt-get", "install"]], calls)
                self.assertEqual(sorted(a for a in sudo[1][3:] if not a.startswith("-")), sorted(asked))


class SourceListsTest(unittest.TestCase):
    """The private source lists are read again unless the last update read
    every suite, and less than a day ago."""

    def test_lists_are_reused_only_after_a_whole_recent_update(self):
        day = 24 * 3600
        cases = [
            # (what the first update did, age of its lists, read again)
            ("partial", 0, True),
            ("whole", 0, False),
            ("whole", 2 * day, True),
        ]
        probe = ('say() { :; }; die() { echo "$*" >&2; exit 1; }; source "%s"; private_apt'
                 % os.path.join(SCRIPTS, "apt_source.sh"))
        for first, age, again in cases:
            with self.subTest(first=first, age=age), tempfile.TemporaryDirectory() as root:
                standins = StandIns(root)
                done, _ = standins.run(["bash", "-c", probe], lists=first)
                self.assertEqual(done.returncode != 0, first == "partial", done.stderr)
                lists = os.path.join(standins.cache, "apt", "lists")
                then = time.time() - age
                for name in os.listdir(lists):
                    os.utime(os.path.join(lists, name), (then, then))

                done, calls = standins.run(["bash", "-c", probe], lists="whole")
                self.assertEqual(done.returncode, 0, done.stderr)
                updates = [c for c in calls if c.startswith("apt-get ") and c.endswith(" update -q")]
                self.assertEqual(bool(updates), again, calls)


if __name__ == "__main__":
    unittest.main()
