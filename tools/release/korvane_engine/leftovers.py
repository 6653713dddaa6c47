"""Temporary files and folders that a killed run left behind: each run that writes them holds a
lock on their folder, and the next run that gets the lock removes what a dead one left."""

import os
import shutil
from pathlib import Path

from .locking import FileLock


def run_lock(folder, name):
    """The lock a run holds while its temporary files may be in folder; it leaves no file behind."""
    return FileLock(Path(folder) / name, remove=True)


def remove(folder, prefixes):
    """Remove every entry of folder whose name starts with one of prefixes; the caller holds
    the lock those runs take."""
    folder = Path(folder)
    try:
        names = os.listdir(folder)
    except OSError:
        return
    for name in names:
        if not name.startswith(tuple(prefixes)):
            continue
        path = folder / name
        if path.is_dir() and not path.is_symlink():
            shutil.rmtree(path, ignore_errors=True)
        else:
            try:
                os.unlink(path)
            except OSError:
                pass


def tidy(folder, lock_name, prefixes):
    """Remove what dead runs left, unless a live run holds the lock (its files are in use) or the
    folder cannot be written (nothing could have been left there)."""
    if not Path(folder).is_dir():
        return
    lock = run_lock(folder, lock_name)
    try:
        if not lock.acquire(wait=False):
            return
    except OSError:
        return
    try:
        remove(folder, prefixes)
    finally:
        lock.release()
