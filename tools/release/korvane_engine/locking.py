"""An exclusive lock held on a small lock file beside the data it protects."""

import os
import time

from .output import Refusal

if os.name == "nt":
    import msvcrt
else:
    import fcntl


class FileLock:
    def __init__(self, path, timeout=60.0):
        self.path = str(path)
        self.timeout = timeout
        self.fd = None

    def _try(self):
        if os.name == "nt":
            os.lseek(self.fd, 0, os.SEEK_SET)
            msvcrt.locking(self.fd, msvcrt.LK_NBLCK, 1)
        else:
            fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)

    def __enter__(self):
        self.fd = os.open(self.path, os.O_RDWR | os.O_CREAT, 0o644)
        deadline = time.monotonic() + self.timeout
        while True:
            try:
                self._try()
                return self
            except OSError:
                if time.monotonic() >= deadline:
                    os.close(self.fd)
                    self.fd = None
                    raise Refusal("Another engine run has held %s for over %d seconds; try again when it has finished."
                                  % (os.path.basename(self.path), self.timeout))
                time.sleep(0.01)

    def __exit__(self, *exc):
        if self.fd is None:
            return
        try:
            if os.name == "nt":
                os.lseek(self.fd, 0, os.SEEK_SET)
                msvcrt.locking(self.fd, msvcrt.LK_UNLCK, 1)
        finally:
            os.close(self.fd)
            self.fd = None
