"""The build kit's manifest (its release and one SHA-256 per file) and the kit's state."""

import hashlib
import json
from pathlib import Path

from . import LAUNCHER_RELEASE
from .safe_zip import safe_relative

MANIFEST = "kit-manifest.json"
INSTALLED = "kit-installed.json"


class ManifestError(ValueError):
    pass


def parse_manifest(data):
    """{"release": str, "files": {relative path: sha256}} or ManifestError."""
    try:
        doc = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise ManifestError("it is not valid JSON (%s)" % e)
    if not isinstance(doc, dict) or not isinstance(doc.get("release"), str) or not isinstance(doc.get("files"), dict):
        raise ManifestError("it has no release and file list")
    for path, digest in doc["files"].items():
        if safe_relative(path) is None:
            raise ManifestError("it names a file outside the kit (%s)" % path)
        if not isinstance(digest, str) or len(digest) != 64:
            raise ManifestError("the digest of %s is not a SHA-256" % path)
    return doc


def file_sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def kit_state(root, expect, rehash=False):
    """(state, release, reason). state is missing, other, damaged or ready."""
    root = Path(root)
    try:
        data = (root / MANIFEST).read_bytes()
    except FileNotFoundError:
        return "missing", "", "There is no build kit in %s." % root
    except OSError as e:
        return "damaged", "", "The kit's manifest could not be read (%s)." % (e.strerror or e)
    try:
        manifest = parse_manifest(data)
    except ManifestError as e:
        return "damaged", "", "The kit's manifest is damaged: %s." % e
    release = manifest["release"]
    if release != LAUNCHER_RELEASE:
        return "other", release, "The build kit in %s belongs to release %s, not %s." % (root, release, LAUNCHER_RELEASE)
    try:
        installed = json.loads((root / INSTALLED).read_text(encoding="utf-8"))
    except (OSError, ValueError):
        installed = None
    if isinstance(installed, dict) and expect and installed.get("archive_sha256") not in (None, expect):
        return "other", release, "The build kit in %s was installed from another archive than this launcher expects." % root
    bad = []
    for rel, digest in sorted(manifest["files"].items()):
        path = root / Path(*safe_relative(rel).parts)
        if not path.is_file():
            bad.append(rel)
        elif rehash and file_sha256(path) != digest.lower():
            bad.append(rel)
    if bad:
        return "damaged", release, "%d file%s of the build kit %s missing or changed, for example %s." % (
            len(bad), "" if len(bad) == 1 else "s", "is" if len(bad) == 1 else "are", bad[0])
    return "ready", release, ""
