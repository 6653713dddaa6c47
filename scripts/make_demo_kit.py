#!/usr/bin/env python3
"""Builds the demo build kit archive (and the launcher's demo symbols archive) byte for byte
the same on every run and platform: fixed member order, timestamps and modes, no compression.
Prints the kit archive's SHA-256, the fingerprint the launcher carries for it."""

import argparse
import hashlib
import io
import json
import sys
import zipfile
from pathlib import Path

RELEASE = "0.4.3"
KIT_NAME = "Korvane-%s-Windows-x64.zip" % RELEASE
SYMBOLS_NAME = "Korvane-%s-launcher-symbols.zip" % RELEASE
STAMP = (2025, 1, 1, 0, 0, 0)

KIT_FILES = {
    "build-kit/README.txt": "Korvane build kit %s (demo stand-in).\nThe port's sources, the recompiler and the "
                            "compiler tool chain would be here.\n" % RELEASE,
    "build-kit/port/VERSION": RELEASE + "\n",
    "build-kit/port/src/main.cpp": "// Port entry point (demo stand-in).\nint main() { return 0; }\n",
    "build-kit/recompiler/VERSION": "recompiler for port %s (demo stand-in)\n" % RELEASE,
    "build-kit/toolchain/llvm-mingw/VERSION": "demo stand-in\n",
    "build-kit/toolchain/cmake/VERSION": "demo stand-in\n",
    "build-kit/toolchain/ninja/VERSION": "demo stand-in\n",
}
SYMBOLS_FILES = {"Korvane-launcher.debug": "debug information of the Korvane launcher %s (demo stand-in)\n" % RELEASE}


def _member(name):
    info = zipfile.ZipInfo(name, date_time=STAMP)
    info.compress_type = zipfile.ZIP_STORED
    info.create_system = 3
    info.external_attr = 0o100644 << 16
    return info


def archive_bytes(files):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name in sorted(files):
            z.writestr(_member(name), files[name])
    return buf.getvalue()


def kit_files():
    data = {name: text.encode("utf-8") for name, text in KIT_FILES.items()}
    manifest = {"release": RELEASE, "files": {n: hashlib.sha256(b).hexdigest() for n, b in sorted(data.items())}}
    data["kit-manifest.json"] = (json.dumps(manifest, indent=2, sort_keys=True) + "\n").encode("utf-8")
    return data


def symbols_archive():
    return archive_bytes({n: t.encode("utf-8") for n, t in SYMBOLS_FILES.items()})


def make(outdir):
    """Write both archives into outdir; returns (kit path, kit SHA-256)."""
    outdir = Path(outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    kit = archive_bytes(kit_files())
    (outdir / KIT_NAME).write_bytes(kit)
    (outdir / SYMBOLS_NAME).write_bytes(symbols_archive())
    return outdir / KIT_NAME, hashlib.sha256(kit).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("outdir")
    args = parser.parse_args()
    _path, digest = make(args.outdir)
    print(digest)
    return 0


if __name__ == "__main__":
    sys.exit(main())
