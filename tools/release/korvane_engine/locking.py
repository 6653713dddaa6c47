"""An exclusive lock held on a small lock file beside the data it protects."""

import os
import time

from .output import Refusal

if os.name == "nt":
    import msvcrt
else:
    import fcntl


class FileLock:
    """remove: the holder deletes the lock file when it lets go (and so does the next holder of
    one a killed run left), so that it does not stay in a folder the user sees."""

    def __init__(self, path, timeout=60.0, remove=False):
        self.path = str(path)
        self.timeout = timeout
        self.remove = remove
        self.fd = None

    def _try(self):
        if os.name == "nt":
            os.lseek(self.fd, 0, os.SEEK_SET)
            msvcrt.locking(self.fd, msvcrt.LK_NBLCK, 1)
        else:
            fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)

    def _still_the_file(self):
        # A holder that removed the file before we got it leaves us locking a file nobody else finds.
        try:
            here, now = os.fstat(self.fd), os.stat(self.path)
        except OSError:
            return False
        return (here.st_dev, here.st_ino) == (now.st_dev, now.st_ino)

    def _close(self):
        os.close(self.fd)
        self.fd = None

    def acquire(self, wait=True):
        """True once held; False when another run holds it and wait is False (or time ran out)."""
        deadline = time.monotonic() + (self.timeout if wait else 0)
        while True:
            try:
                self.fd = os.open(self.path, os.O_RDWR | os.O_CREAT, 0o644)
            except OSError as e:
                # The lock file is ours; what the user can act on is the folder it goes in.
                raise OSError(e.errno, e.strerror, os.path.dirname(self.path) or ".") from e
            try:
                self._try()
            except OSError:
                self._close()
                if time.monotonic() >= deadline:
                    return False
                time.sleep(0.01)
                continue
            if not self.remove or self._still_the_file():
                return True
            self._close()

    def __enter__(self):
        if not self.acquire():
            raise Refusal("Another engine run has held %s for over %d seconds; try again when it has finished."
                          % (os.path.basename(self.path), self.timeout))
        return self

    def release(self):
        if self.fd is None:
            return
        try:
            if self.remove and os.name != "nt":
                try:
                    os.unlink(self.path)
                except OSError:
                    pass
            if os.name == "nt":
                os.lseek(self.fd, 0, os.SEEK_SET)
                msvcrt.locking(self.fd, msvcrt.LK_UNLCK, 1)
        finally:
            self._close()
        if self.remove and os.name == "nt":
            # Windows refuses while another run has the file open; that run then uses it.
            try:
                os.unlink(self.path)
            except OSError:
                pass

    def __exit__(self, *exc):
        self.release()
