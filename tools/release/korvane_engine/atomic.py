"""Replace a file in one step: readers see the old bytes or the new ones, never a mix."""

import os
import secrets
import stat
import time
from pathlib import Path


def _replace(src, dst):
    # Windows refuses the rename while a reader has the target open; such reads are short.
    for attempt in range(50):
        try:
            os.replace(src, dst)
            return
        except PermissionError:
            if os.name != "nt" or attempt == 49:
                raise
            time.sleep(0.04)


def target_of(path):
    """The file a write really replaces: a link's target, so the link itself stays."""
    path = Path(path)
    return Path(os.path.realpath(path)) if path.is_symlink() else path


def temp_prefix(path):
    return "." + Path(path).name + "."


def remove_stale(path):
    """Remove what interrupted writes of path left; only safe under the lock that covers path."""
    path = Path(path)
    prefix = temp_prefix(path)
    try:
        names = os.listdir(path.parent)
    except OSError:
        return
    for name in names:
        if name.startswith(prefix) and name.endswith(".tmp"):
            try:
                os.unlink(path.parent / name)
            except OSError:
                pass


def _open_temp(path, mode):
    for _ in range(100):
        tmp = path.parent / (temp_prefix(path) + secrets.token_hex(4) + ".tmp")
        try:
            return os.open(str(tmp), os.O_WRONLY | os.O_CREAT | os.O_EXCL | getattr(os, "O_BINARY", 0), mode), tmp
        except FileExistsError:
            continue
    raise FileExistsError(0, "no free temporary name", str(path))


def write_bytes(path, data, locked=False):
    """locked: the caller holds the lock covering path, so any temporary file of it is stale."""
    path = target_of(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if locked:
        remove_stale(path)
    try:
        keep = stat.S_IMODE(os.stat(path).st_mode)
    except OSError:
        keep = None
    # A new file gets the usual mode (less the umask); an existing one keeps its own.
    fd, tmp = _open_temp(path, 0o666 if keep is None else keep)
    try:
        with os.fdopen(fd, "wb") as f:
            if keep is not None and hasattr(os, "fchmod"):
                os.fchmod(f.fileno(), keep)
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        _replace(tmp, path)
    except BaseException as e:
        try:
            os.unlink(tmp)
        except OSError:
            pass
        if isinstance(e, OSError) and e.filename in (None, str(tmp)):
            # The file being written is what the user knows, not its temporary name.
            raise OSError(e.errno, e.strerror, str(path)) from e
        raise


def write_text(path, text, locked=False):
    write_bytes(path, text.encode("utf-8"), locked)
