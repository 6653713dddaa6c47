"""Reading files found on the user's disks: only regular files, never more than a limit, so
that a FIFO or a device in the wrong place cannot hang a scan."""

import os
import stat

_FLAGS = os.O_RDONLY | getattr(os, "O_BINARY", 0) | getattr(os, "O_NONBLOCK", 0)


class NotRegular(OSError):
    pass


def open_regular(path):
    """A binary file object of path, or OSError (NotRegular for anything but a regular file)."""
    fd = os.open(str(path), _FLAGS)
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise NotRegular(0, "it is not a regular file", str(path))
        if hasattr(os, "set_blocking"):
            os.set_blocking(fd, True)
        return os.fdopen(fd, "rb")
    except BaseException:
        os.close(fd)
        raise


def read_regular(path, limit):
    """The whole file, or OSError when it is not a regular file or larger than limit bytes."""
    with open_regular(path) as f:
        data = f.read(limit + 1)
    if len(data) > limit:
        raise NotRegular(0, "it is larger than %d KB" % (limit // 1024), str(path))
    return data


def read_head(path, size):
    """The first size bytes of a regular file."""
    with open_regular(path) as f:
        return f.read(size)
