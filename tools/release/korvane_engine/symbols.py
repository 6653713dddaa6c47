"""symbols: fetch the launcher's own debug information and put it next to its program."""

import os
import shutil
import tempfile
from pathlib import Path

from .download import check_url, fetch_to, remove_quietly
from .output import Refusal
from .safe_zip import check_members, extract, open_archive

DEBUG_SUFFIXES = (".pdb", ".debug", ".sym", ".dbg")


def fetch_symbols(exe, url, allow_local):
    """Returns the list of files put next to exe."""
    folder = Path(exe).resolve().parent
    if not folder.is_dir():
        raise Refusal("The launcher's folder does not exist: %s." % folder)
    check_url(url, allow_local, "debug symbols")
    fd, name = tempfile.mkstemp(prefix=".symbols-", suffix=".part", dir=folder)
    os.close(fd)
    staged = None
    try:
        fetch_to(url, name, "debug information")
        with open_archive(name, "symbols archive") as archive:
            files = check_members(archive, "symbols archive")
            if not any(rel.name.lower().endswith(DEBUG_SUFFIXES) for _info, rel in files):
                raise Refusal("The symbols archive holds no debug information file.")
            staged = Path(tempfile.mkdtemp(prefix=".symbols-", dir=folder))
            extract(archive, files, staged)
        placed = []
        for _info, rel in files:
            dest = folder / Path(*rel.parts)
            dest.parent.mkdir(parents=True, exist_ok=True)
            os.replace(staged / Path(*rel.parts), dest)
            placed.append(str(dest))
        return placed
    finally:
        remove_quietly(name)
        if staged is not None:
            shutil.rmtree(staged, ignore_errors=True)
