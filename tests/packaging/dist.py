"""The releases scripts/release_test.sh made, and what their tests share."""
import hashlib
import json
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
import read_crash_report  # noqa: E402

A = os.environ.get("KV_DIST_A", "")
B = os.environ.get("KV_DIST_B", "")
A_AGAIN = os.environ.get("KV_DIST_A_AGAIN", "")
SERVE = os.environ.get("KV_DIST_SERVE", "")
RELEASE = os.environ.get("KV_DIST_RELEASE", "")
NEXT = os.environ.get("KV_DIST_NEXT", "")
TMP = os.environ.get("KV_DIST_TMP", tempfile.gettempdir())
FONTS = ["AdwaitaMono-Regular.ttf", "AdwaitaSans-Bold.ttf", "AdwaitaSans-Regular.ttf", "AdwaitaSans-SemiBold.ttf",
         "DroidSansFallbackFull.ttf", "RussoOne-Regular.ttf"]
with open(os.path.join(SOURCE, "po", "LINGUAS"), encoding="utf-8") as _linguas:
    # Each shipped catalogue, as its folder beside the program holds it.
    LANGUAGES = ["languages/%s.mo" % w for line in _linguas for w in line.split("#")[0].split()]


def needs_releases(test):
    import unittest
    return unittest.skipUnless(A and B and A_AGAIN, "made by scripts/release_test.sh (./dev release test)")(test)


def asset(folder, release, kind):
    names = {"windows": "Korvane-%s-launcher-Windows-x64.zip", "setup": "Korvane-%s-launcher-setup.exe",
             "linux": "Korvane-%s-launcher-Linux-x64.tar.gz", "symbols": "Korvane-%s-launcher-symbols.zip",
             "deb": "korvane-launcher_%s_amd64.deb"}
    return os.path.join(folder, names[kind] % (release.replace("-", "~") if kind == "deb" else release))


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def scratch(name):
    os.makedirs(TMP, exist_ok=True)
    return tempfile.mkdtemp(prefix=name + "-", dir=TMP)


def unpack(path, into):
    """Unpacks a .zip, .tar.gz or .deb and returns into."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            z.extractall(into)
            for info in z.infolist():
                mode = info.external_attr >> 16
                if mode & 0o111:
                    os.chmod(os.path.join(into, info.filename), mode & 0o777)
    elif path.endswith(".tar.gz"):
        with tarfile.open(path) as t:
            t.extractall(into)
    else:
        subprocess.run(["dpkg-deb", "-x", path, into], check=True)
    return into


def release_list(folder):
    with open(os.path.join(folder, "releases.json"), encoding="utf-8") as f:
        return json.load(f)


def identity(path):
    return read_crash_report.identify(path)["id"]
