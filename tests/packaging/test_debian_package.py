"""The Debian package: its desktop entry and AppStream metadata pass their
validators, and it installs on a bare Debian 12 and 13 (mmdebstrap's apt
variant: the essential packages and apt) with only its declared dependencies,
where its program, run as an ordinary user, takes a capture."""
import concurrent.futures
import glob
import os
import shutil
import subprocess
import unittest

from tests.cli.launcher_run import read_png
from tests.packaging.dist import RELEASE, A, asset, needs_releases, scratch, unpack

SUITES = ["bookworm", "trixie"]


def machine_sources():
    """The first mirror this machine's apt sources name, and its apt configuration files."""
    mirror = "http://deb.debian.org/debian"
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")) + ["/etc/apt/sources.list"]:
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError:
            continue
        for line in text.splitlines():
            words = line.split()
            if words[:1] == ["URIs:"] and len(words) > 1 and "security" not in words[1]:
                return words[1], apt_options()
            if words[:1] == ["deb"] and "security" not in line:
                uri = next((w for w in words[1:] if "://" in w), None)
                if uri:
                    return uri, apt_options()
    return mirror, apt_options()


def apt_options():
    # Configuration only: auth.conf.d, which holds the sources' credentials, stays out.
    files = ["/etc/apt/apt.conf"] + sorted(glob.glob("/etc/apt/apt.conf.d/*"))
    return ["--aptopt=" + f for f in files if os.path.isfile(f)]


def install_and_capture(suite, package, out):
    """mmdebstrap's log; the capture lands in out/library.png."""
    root = scratch("root-" + suite)
    mirror, options = machine_sources()
    name = os.path.basename(package)
    user = 'setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME=/tmp/home PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy'
    hooks = [
        'copy-in "%s" /tmp' % package,
        'chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/%s' % name,
        'mkdir -p "$1/tmp/home" && chown 65534:65534 "$1/tmp/home"',
        'chroot "$1" %s korvane-launcher --screenshot /tmp/home/library.png --screen library --size 640x400' % user,
        'chroot "$1" dpkg-query -W -f "\\${Status}\\n" korvane-launcher',
        'copy-out /tmp/home/library.png "%s"' % out,
    ]
    command = ["unshare", "--mount", "--propagation", "private", "mmdebstrap", "--variant=apt", "--mode=root",
               "--format=directory"] + options + ["--customize-hook=" + h for h in hooks] + [
                   suite, root, "deb %s %s main" % (mirror, suite)]
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=900)
        return done.returncode, done.stdout + done.stderr
    finally:
        subprocess.run(["rm", "-rf", "--one-file-system", root])


@needs_releases
class DebianPackageTest(unittest.TestCase):
    def test_the_desktop_entry_and_appstream_metadata_pass_their_validators(self):
        tree = unpack(asset(A, RELEASE, "deb"), scratch("deb"))
        share = os.path.join(tree, "usr", "share")
        cases = [(["desktop-file-validate"], "applications/example.korvane.Launcher.desktop"),
                 (["appstreamcli", "validate", "--no-net"], "metainfo/example.korvane.Launcher.metainfo.xml")]
        for tool, rel in cases:
            with self.subTest(tool[0]):
                done = subprocess.run(tool + [os.path.join(share, rel)], capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertNotIn("error", (done.stdout + done.stderr).lower())

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("mmdebstrap"), "making a Debian root needs root and mmdebstrap")
    def test_it_installs_on_bare_debian_12_and_13_and_takes_a_capture(self):
        package = asset(A, RELEASE, "deb")
        outs = {suite: scratch("capture-" + suite) for suite in SUITES}
        with concurrent.futures.ThreadPoolExecutor(len(SUITES)) as pool:
            runs = {s: pool.submit(install_and_capture, s, package, outs[s]) for s in SUITES}
        for suite in SUITES:
            with self.subTest(suite):
                code, log = runs[suite].result()
                self.assertEqual(code, 0, log[-4000:])
                self.assertIn("install ok installed", log)
                width, height, rows = read_png(os.path.join(outs[suite], "library.png"))
                self.assertEqual((width, height), (640, 400))
                self.assertGreater(len({p for row in rows for p in row}), 10, "the capture is one flat colour")


if __name__ == "__main__":
    unittest.main()
