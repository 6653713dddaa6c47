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


def _public(error, path):
    """The error with the file being written named as the user knows it, not by its temporary name."""
    if not isinstance(error, OSError):
        return error
    name = error.filename
    if name is None or os.path.basename(os.fsdecode(name)).startswith(temp_prefix(path)):
        return OSError(error.errno, error.strerror, str(path))
    return error


def _prepare(path, data, locked):
    """(target, temporary file holding data beside it)."""
    path = target_of(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if locked:
        remove_stale(path)
    try:
        keep = stat.S_IMODE(os.stat(path).st_mode)
    except OSError:
        keep = None
    tmp = None
    try:
        # A new file gets the usual mode (less the umask); an existing one keeps its own.
        fd, tmp = _open_temp(path, 0o666 if keep is None else keep)
        with os.fdopen(fd, "wb") as f:
            if keep is not None and hasattr(os, "fchmod"):
                os.fchmod(f.fileno(), keep)
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
    except BaseException as e:
        _drop_and_raise(e, tmp, path)
    return path, tmp


def _drop_and_raise(error, tmp, path):
    _discard(tmp)
    public = _public(error, path)
    if public is error:
        raise error
    raise public from error


def _discard(tmp):
    if tmp is not None:
        try:
            os.unlink(tmp)
        except OSError:
            pass


def _commit(path, tmp):
    try:
        _replace(tmp, path)
    except BaseException as e:
        _drop_and_raise(e, tmp, path)


def write_bytes(path, data, locked=False):
    """locked: the caller holds the lock covering path, so any temporary file of it is stale."""
    _commit(*_prepare(path, data, locked))


def write_together(changes):
    """Replace several files as one change, [(path, data, bytes before or None when there was no
    file)]: every new file is written out before any is moved into place, and a failed move
    puts back those already moved. The caller holds the locks covering them."""
    prepared = []
    try:
        for path, data, _old in changes:
            prepared.append(_prepare(path, data, True))
    except BaseException:
        for _target, tmp in prepared:
            _discard(tmp)
        raise
    moved = []
    try:
        for (target, tmp), (_path, _data, old) in zip(prepared, changes):
            _commit(target, tmp)
            moved.append((target, old))
    except BaseException:
        for _target, tmp in prepared[len(moved) + 1:]:
            _discard(tmp)
        for target, old in reversed(moved):
            try:
                if old is None:
                    os.unlink(target)
                else:
                    write_bytes(target, old, True)
            except OSError:
                pass
        raise


def write_text(path, text, locked=False):
    write_bytes(path, text.encode("utf-8"), locked)
