"""The fetch command: download the kit archive, check it against the launcher's fingerprint,
unpack it beside the root and only then move it into place."""

import errno
import json
import os
import re
import shutil
import tempfile
from pathlib import Path

from . import LAUNCHER_RELEASE, atomic, leftovers
from .download import Stopped, check_url, fetch_to, remove_quietly
from .kit_manifest import INSTALLED, MANIFEST, ManifestError, file_sha256, parse_manifest
from .library_file import now_text
from .output import Refusal, os_reason, short_path, without_temporary
from .safe_zip import check_members, extract, open_archive

HEX64 = re.compile(r"^[0-9a-f]{64}\Z")
LOCK = ".kit.lock"
# What a fetch keeps in the root while it runs: the download, the unpacked archive, the files
# it replaces, and the temporary file of kit-installed.json.
TEMPORARY = (".kit-download-", ".kit-install-", ".kit-old-", atomic.temp_prefix(INSTALLED))
# Overall percentages of the three phases, so the launcher's bar runs once from 0 to 100.
DOWNLOAD, VERIFY, INSTALL = (0.0, 80.0), (80.0, 90.0), (90.0, 100.0)


def _pct(span, fraction):
    return span[0] + (span[1] - span[0]) * max(0.0, min(1.0, fraction))


def _move_into_place(staged, root, paths):
    """Swap in each file the manifest names, the manifest last, and nothing else: the root is
    the launcher's own folder. On any failure the old files go back and new ones go away."""
    rels = sorted(paths) + [MANIFEST]
    backup = Path(tempfile.mkdtemp(prefix=".kit-old-", dir=root))
    moved = []  # (rel, kept the old file, folders made for it)
    try:
        for i, rel in enumerate(rels):
            dest = root / rel
            made = []
            parent = dest.parent
            while parent != root and not parent.exists():
                made.append(parent)
                parent = parent.parent
            dest.parent.mkdir(parents=True, exist_ok=True)
            had_old = os.path.lexists(dest)
            if had_old:
                if dest.is_dir() and not dest.is_symlink():
                    raise IsADirectoryError(errno.EISDIR, "a folder stands where a kit file goes", str(dest))
                os.replace(dest, backup / str(i))
            moved.append((i, rel, had_old, made))
            os.replace(staged / rel, dest)
    except OSError:
        for i, rel, had_old, made in reversed(moved):
            remove_quietly(root / rel)
            if had_old:
                os.replace(backup / str(i), root / rel)
            for folder in made:
                try:
                    os.rmdir(folder)
                except OSError:
                    pass
        raise
    finally:
        shutil.rmtree(backup, ignore_errors=True)


def fetch(root, expect, url, stop_file, allow_local, out, pace=0.0):
    root = Path(root)
    expect = (expect or "").lower()
    stopped = lambda: bool(stop_file) and os.path.exists(stop_file)

    def stop_check():
        if stopped():
            raise Stopped()

    download = staged = None
    lock = leftovers.run_lock(root, LOCK)
    phase = "download"
    try:
        if not HEX64.match(expect):
            raise Refusal("The kit fingerprint must be 64 hexadecimal digits.")
        check_url(url, allow_local, "kit")
        root.mkdir(parents=True, exist_ok=True)
        if not lock.acquire(wait=False):
            raise Refusal("Another download of the build kit into %s is under way; nothing was installed." % short_path(root))
        leftovers.remove(root, TEMPORARY)
        out.progress("download", 0)
        fd, name = tempfile.mkstemp(prefix=".kit-download-", suffix=".part", dir=root)
        os.close(fd)
        download = Path(name)
        fetch_to(url, download, "build kit",
                 progress=lambda done, total: out.progress("download", _pct(DOWNLOAD, done / total if total else 0)),
                 stop=stopped, pace=pace)
        phase = "verify"
        out.progress("verify", VERIFY[0])
        stop_check()
        digest = file_sha256(download)
        out.progress("verify", VERIFY[1])
        if digest != expect:
            remove_quietly(download)
            download = None
            out.reason("The downloaded kit does not match the fingerprint built into the launcher "
                       "(got %s...); it was deleted and nothing was installed." % digest[:16])
            out.result(False, "verify")
            return 1
        stop_check()
        phase = "install"
        out.progress("install", INSTALL[0])
        with open_archive(download, "kit archive") as archive:
            files = check_members(archive, "kit archive")
            try:
                manifest = parse_manifest(archive.read(MANIFEST))
            except KeyError:
                raise Refusal("The kit archive has no %s; nothing was installed." % MANIFEST)
            except ManifestError as e:
                raise Refusal("The kit archive's manifest is damaged: %s; nothing was installed." % e)
            staged = Path(tempfile.mkdtemp(prefix=".kit-install-", dir=root))
            count = [0]

            def between():
                stop_check()
                count[0] += 1
                out.progress("install", _pct(INSTALL, 0.8 * count[0] / max(1, len(files))))

            extract(archive, files, staged, between)
        for rel, want in sorted(manifest["files"].items()):
            path = staged / rel
            if not path.is_file() or file_sha256(path) != want.lower():
                raise Refusal("The kit archive's file %s does not match its manifest; nothing was installed." % rel)
        stop_check()
        _move_into_place(staged, root, manifest["files"])
        atomic.write_text(root / INSTALLED, json.dumps({"archive_sha256": expect, "release": manifest["release"],
                                                        "installed_at": now_text(), "url": url}, indent=2) + "\n",
                          locked=True)
        out.progress("install", INSTALL[1])
        out.write("Installed build kit %s in %s" % (manifest["release"], root))
        if manifest["release"] != LAUNCHER_RELEASE:
            out.write("WARN the kit belongs to release %s, not %s" % (manifest["release"], LAUNCHER_RELEASE))
        out.result(True, "install", release=manifest["release"])
        return 0
    except Stopped:
        out.write("STOPPED download")
        out.result(False, "cancelled")
        return 1
    except Refusal as r:
        out.reason(r.sentence)
        out.result(False, phase)
        return 1
    except OSError as e:
        e = without_temporary(e, root, TEMPORARY)
        out.reason("The kit could not be installed: %s; nothing was installed." % os_reason(e))
        out.result(False, phase)
        return 1
    finally:
        if download is not None:
            remove_quietly(download)
        if staged is not None:
            shutil.rmtree(staged, ignore_errors=True)
        lock.release()
