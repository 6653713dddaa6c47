"""Unpacking archives without letting a member land outside the target folder."""

import re
import shutil
import stat
import zipfile
import zlib
from pathlib import Path, PurePosixPath

from .output import Refusal

MAX_TOTAL = 8 * 1024 ** 3
_DRIVE = re.compile(r"^[A-Za-z]:")


def safe_relative(name):
    """The member name as a relative path, or None when it could point outside the folder."""
    if not name or "\\" in name or "\x00" in name or name.startswith("/") or _DRIVE.match(name):
        return None
    parts = [p for p in PurePosixPath(name).parts if p != "."]
    if not parts or any(p == ".." or ":" in p for p in parts):
        return None
    return PurePosixPath(*parts)


def check_members(archive, what):
    """Refuse the whole archive when any member is unsafe; returns the file members."""
    files = []
    names = set()
    total = 0
    for info in archive.infolist():
        rel = safe_relative(info.filename)
        if rel is None:
            raise Refusal("The %s holds a member outside its folder (%s); nothing was installed." % (what, info.filename))
        if stat.S_ISLNK(info.external_attr >> 16):
            raise Refusal("The %s holds a link (%s); nothing was installed." % (what, info.filename))
        total += info.file_size
        if total > MAX_TOTAL:
            raise Refusal("The %s unpacks to more than %d GB; nothing was installed." % (what, MAX_TOTAL // 1024 ** 3))
        if not info.is_dir():
            # Two members for one file (names differing only in case are one file on Windows).
            key = rel.as_posix().lower()
            if key in names:
                raise Refusal("The %s holds %s twice; nothing was installed." % (what, info.filename))
            names.add(key)
            files.append((info, rel))
    return files


def extract(archive, files, target, between=None):
    """Write the checked members under target; between() runs before each member (stop checks)."""
    target = Path(target).resolve()
    for info, rel in files:
        if between:
            between()
        dest = (target / Path(*rel.parts)).resolve()
        if target not in dest.parents:
            raise Refusal("An archive member would land outside its folder (%s); nothing was installed." % info.filename)
        dest.parent.mkdir(parents=True, exist_ok=True)
        try:
            with archive.open(info) as src, open(dest, "wb") as dst:
                shutil.copyfileobj(src, dst, 1 << 20)
        except (zipfile.BadZipFile, zlib.error, EOFError, NotImplementedError) as e:
            # A member whose real size or checksum differs from what the archive declares.
            raise Refusal("The archive's member %s is damaged (%s); nothing was installed." % (info.filename, e))


def open_archive(path, what):
    try:
        return zipfile.ZipFile(path)
    except (zipfile.BadZipFile, OSError) as e:
        raise Refusal("The %s is not a readable zip archive (%s); nothing was installed." % (what, e))
