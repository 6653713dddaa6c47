"""symbols: fetch the launcher's own debug information and put it next to its program."""

import os
import re
import shutil
import tempfile
import urllib.parse
from pathlib import Path

from . import leftovers
from .download import check_url, fetch_to, remove_quietly
from .output import Refusal, short_path, without_temporary
from .releases import list_url, read_list
from .safe_zip import check_members, extract, open_archive

DEBUG_SUFFIXES = (".pdb", ".debug", ".sym", ".dbg")
PROGRAM_NAMES = ("Korvane-launcher", "launcher")
SHA256 = re.compile(r"(?:sha256:)?([0-9a-fA-F]{64})\Z")
LOCK = ".symbols.lock"
TEMPORARY = (".symbols-",)  # the download and the unpacked archive


def debug_names(exe):
    """The only names the archive may place: the launcher's program names, bare or
    with .exe or .com (the console companion's), and a debug extension."""
    stems = {Path(exe).stem.lower()} | {n.lower() for n in PROGRAM_NAMES}
    programs = stems | {stem + ext for stem in stems for ext in (".exe", ".com")}
    return {name + suffix for name in programs for suffix in DEBUG_SUFFIXES}


def _asset_name(url):
    return urllib.parse.unquote(urllib.parse.urlsplit(url).path.rsplit("/", 1)[-1])


def _assets(releases):
    for release in releases:
        assets = release.get("assets") if isinstance(release, dict) else None
        for asset in assets if isinstance(assets, list) else []:
            if isinstance(asset, dict):
                yield asset


def stated_digest(api, url, allow_local):
    """The SHA-256 the release list states for the archive at url: of the asset with that
    download address, else of the assets with its file name, which must all state the same."""
    listed = list_url(api)
    check_url(listed, allow_local, "release list")
    name = _asset_name(url)
    assets = list(_assets(read_list(listed)))
    chosen = [a for a in assets if a.get("browser_download_url") == url] or [a for a in assets if a.get("name") == name]
    if not chosen:
        raise Refusal("The release list does not list %s, so it cannot be checked; nothing was placed." % name)
    stated = set()
    for asset in chosen:
        m = SHA256.match(asset.get("digest")) if isinstance(asset.get("digest"), str) else None
        if not m:
            raise Refusal("The release list states no SHA-256 for %s, so it cannot be checked; nothing was placed." % name)
        stated.add(m.group(1).lower())
    if len(stated) > 1:
        raise Refusal("The release list states different SHA-256s for %s in different releases, so it cannot be "
                      "checked; nothing was placed." % name)
    return stated.pop()


def fetch_symbols(exe, url, allow_local, expect="", api=""):
    """Returns the list of files put next to exe."""
    folder = Path(exe).resolve().parent
    if not folder.is_dir():
        raise Refusal("The launcher's folder does not exist: %s." % short_path(folder))
    check_url(url, allow_local, "debug symbols")
    if expect:
        m = SHA256.match(expect)
        if not m:
            raise Refusal("The expected digest of the debug information must be 64 hexadecimal digits.", code=2)
        want = m.group(1).lower()
    elif api:
        want = stated_digest(api, url, allow_local)
    else:
        raise Refusal("The debug information cannot be checked without the release list or an expected digest; "
                      "nothing was placed.", code=2)
    allowed = debug_names(exe)
    lock = leftovers.run_lock(folder, LOCK)
    name = staged = None
    try:
        if not lock.acquire(wait=False):
            raise Refusal("Another download of the debug information is under way; nothing was placed.")
        leftovers.remove(folder, TEMPORARY)
        fd, name = tempfile.mkstemp(prefix=".symbols-", suffix=".part", dir=folder)
        os.close(fd)
        got = fetch_to(url, name, "debug information")
        if got != want:
            raise Refusal("The downloaded debug information does not match its published digest (got %s...); "
                          "nothing was placed." % got[:16])
        with open_archive(name, "symbols archive") as archive:
            files = [(info, rel) for info, rel in check_members(archive, "symbols archive")
                     if len(rel.parts) == 1 and rel.name.lower() in allowed]
            if not files:
                raise Refusal("The symbols archive holds no debug information of the launcher.")
            staged = Path(tempfile.mkdtemp(prefix=".symbols-", dir=folder))
            extract(archive, files, staged)
        placed = []
        for _info, rel in files:
            dest = folder / rel.name
            os.replace(staged / rel.name, dest)
            placed.append(str(dest))
        return placed
    except OSError as e:
        public = without_temporary(e, folder, TEMPORARY)
        if public is e:
            raise
        raise public from e
    finally:
        if name is not None:
            remove_quietly(name)
        if staged is not None:
            shutil.rmtree(staged, ignore_errors=True)
        lock.release()
