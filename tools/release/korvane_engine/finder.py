"""Walks the user's folders and RPCS3 installs for discs, installed folders and saves."""

import os
from pathlib import Path

from .disc import DiscError, installed_sfo, is_iso, read_disc, _child
from .regular_file import read_regular

MAX_DEPTH = 8
MAX_FOLDERS = 100000


def _key(path):
    return os.path.normcase(os.path.abspath(str(path)))


class Findings:
    def __init__(self):
        self.discs = []     # {"path", "kind", "sfo", "source"}
        self.installed = []  # dev_hdd0/game/<ID>: {"path", "sfo", "source"}
        self.saves = []     # {"path", "name", "source"}
        self.problems = []
        self._seen = set()

    def _once(self, path):
        k = _key(path)
        if k in self._seen:
            return False
        self._seen.add(k)
        return True

    def add_disc(self, path, source):
        if not self._once(path):
            return
        try:
            info = read_disc(path)
        except DiscError as e:
            if is_iso(path):
                self.problems.append("%s is not a readable disc image: %s." % (path, e))
            return
        self.discs.append({"path": str(path), "kind": info["kind"], "sfo": info["sfo"], "source": source})


def rpcs3_root(path):
    p = Path(path)
    return p.parent if p.name.lower() == "dev_hdd0" else p


def read_rpcs3(findings, root):
    root = rpcs3_root(root)
    hdd = _child(root, "dev_hdd0")
    if hdd is None or not hdd.is_dir():
        findings.problems.append("The RPCS3 folder %s has no dev_hdd0 folder." % root)
        return
    if not findings._once(hdd):
        return
    game = _child(hdd, "game")
    for entry in _subfolders(game):
        try:
            entries = installed_sfo(entry)
        except DiscError:
            continue
        findings.installed.append({"path": str(entry), "sfo": entries, "source": "rpcs3"})
    home = _child(hdd, "home")
    for user in _subfolders(home):
        for save in _subfolders(_child(user, "savedata")):
            findings.saves.append({"path": str(save), "name": save.name, "source": "rpcs3"})
    for disc in _subfolders(_child(hdd, "disc")):
        findings.add_disc(disc, "rpcs3")
    for disc in _subfolders(_child(root, "games")):
        if _child(disc, "PS3_GAME") is not None:
            findings.add_disc(disc, "rpcs3")
    for listing in (root / "config" / "games.yml", root / "games.yml"):
        for path in _games_yml(listing):
            if Path(path).exists():
                findings.add_disc(path, "rpcs3")


def _games_yml(path):
    # One "TITLEID: path" pair a line; enough for the list RPCS3 keeps of its disc games.
    try:
        text = read_regular(path, 4 * 1024 * 1024).decode("utf-8", "replace")
    except OSError:
        return []
    out = []
    for line in text.splitlines():
        if ":" not in line or line.startswith((" ", "#")):
            continue
        value = line.split(":", 1)[1].strip().strip("'\"")
        if value:
            out.append(value)
    return out


def _subfolders(folder):
    if folder is None:
        return []
    try:
        return sorted((Path(e.path) for e in os.scandir(folder) if e.is_dir()), key=lambda p: p.name)
    except OSError:
        return []


def walk_library(findings, folder, excluded):
    folder = Path(folder)
    if not folder.is_dir():
        findings.problems.append("A game library folder is not on this PC: %s." % folder)
        return
    skip = {_key(e) for e in excluded}
    visited = 0
    base_depth = len(Path(os.path.abspath(folder)).parts)
    for here, dirs, files in os.walk(folder):
        visited += 1
        if visited > MAX_FOLDERS:
            findings.problems.append("Stopped looking in %s after %d folders." % (folder, MAX_FOLDERS))
            return
        here_p = Path(here)
        upper = {d.upper(): d for d in dirs}
        if "PS3_GAME" in upper:
            findings.add_disc(here_p, "library")
            dirs[:] = []
            continue
        if "DEV_HDD0" in upper:
            read_rpcs3(findings, here_p)
            dirs.remove(upper["DEV_HDD0"])
        for f in sorted(files):
            if is_iso(f):
                findings.add_disc(here_p / f, "library")
        depth = len(Path(os.path.abspath(here)).parts) - base_depth
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and _key(here_p / d) not in skip and depth < MAX_DEPTH)


def find_rpcs3_installs(places):
    """RPCS3 installs in the usual places and one level below them."""
    out = []
    for place in places:
        for candidate in [Path(place)] + _subfolders(place if Path(place).is_dir() else None):
            hdd = _child(candidate, "dev_hdd0") if candidate.is_dir() else None
            if hdd is not None and hdd.is_dir():
                out.append(candidate)
    return out


def find(locations, usual_places=None):
    """Everything found in the library folders, the RPCS3 folders and, when given, the usual places."""
    findings = Findings()
    for folder in locations.get("library_folders", []):
        walk_library(findings, folder, locations.get("excluded", []))
    for folder in locations.get("rpcs3_folders", []):
        if Path(folder).is_dir():
            read_rpcs3(findings, folder)
        else:
            findings.problems.append("An RPCS3 folder is not on this PC: %s." % folder)
    for install in find_rpcs3_installs(usual_places or []):
        read_rpcs3(findings, install)
    return findings
