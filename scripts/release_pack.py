"""The byte-exact parts of a release: the committed tree copied into the
release's source folder, archives whose bytes depend only on their files, the
icons, the release list and SHA256SUMS.

    release_pack.py sync-tree TAR DEST        DEST holds exactly the files of TAR
    release_pack.py zip OUT DIR PREFIX        DIR's files in OUT under PREFIX/
    release_pack.py tar OUT DIR PREFIX        the same as a .tar.gz
    release_pack.py icons DIR NAME            DIR/SIZExSIZE/apps/NAME.png
    release_pack.py list OUT FOLDER RELEASE BASE SITE EPOCH [EARLIER]
                                              FOLDER's files as one release, before EARLIER's releases

Every archive lists its entries sorted by name, with the time SOURCE_DATE_EPOCH
names, owner 0, and modes 0755 (folders and programs) or 0644.
"""
import gzip
import hashlib
import io
import json
import os
import re
import stat
import sys
import tarfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
VERSION = re.compile(r"[0-9]+\.[0-9]+\.[0-9]+(-[0-9A-Za-z]+(\.[0-9A-Za-z]+)*)?\Z")


def epoch():
    return int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))


def files_under(folder):
    """(relative path with forward slashes, full path) of every file, sorted."""
    found = []
    for root, dirs, names in os.walk(folder):
        for name in names:
            full = os.path.join(root, name)
            found.append((os.path.relpath(full, folder).replace(os.sep, "/"), full))
    return sorted(found)


def is_program(path):
    return os.access(path, os.X_OK) or path.lower().endswith((".exe", ".com"))


def sync_tree(tar_path, dest):
    """Writes only the files whose bytes differ, so an unchanged file keeps its
    time and the build does not redo it; removes what the tree no longer has."""
    wanted = set()
    with tarfile.open(tar_path) as tar:
        for member in tar.getmembers():
            if member.isdir():
                continue
            if not (member.isfile() or member.issym()) or member.name.startswith("/") or ".." in member.name.split("/"):
                raise SystemExit("release_pack: unexpected entry in the committed tree: %s" % member.name)
            target = os.path.join(dest, member.name)
            wanted.add(os.path.normpath(target))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if member.issym():
                if os.path.islink(target) and os.readlink(target) == member.linkname:
                    continue
                if os.path.lexists(target):
                    os.remove(target)
                os.symlink(member.linkname, target)
                continue
            data = tar.extractfile(member).read()
            mode = 0o755 if member.mode & 0o111 else 0o644
            if not os.path.islink(target) and os.path.isfile(target):
                with open(target, "rb") as f:
                    same = f.read() == data
                if same:
                    os.chmod(target, mode)
                    continue
                os.remove(target)
            with open(target, "wb") as f:
                f.write(data)
            os.chmod(target, mode)
    for root, dirs, names in os.walk(dest, topdown=False):
        for name in names:
            full = os.path.normpath(os.path.join(root, name))
            if full not in wanted:
                os.remove(full)
        for name in dirs:
            full = os.path.join(root, name)
            if not os.path.islink(full) and not os.listdir(full):
                os.rmdir(full)


def write_zip(out, folder, prefix):
    stamp = time.gmtime(max(epoch(), 315532800))[:6]
    with zipfile.ZipFile(out + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        names = set()
        for rel, full in files_under(folder):
            parts = (prefix + "/" + rel if prefix else rel).split("/")
            # Folders get entries of their own, so an empty archive tool still makes them.
            for i in range(1, len(parts)):
                d = "/".join(parts[:i]) + "/"
                if d not in names:
                    names.add(d)
                    info = zipfile.ZipInfo(d, stamp)
                    info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                    info.create_system = 3
                    z.writestr(info, b"")
            info = zipfile.ZipInfo("/".join(parts), stamp)
            info.external_attr = (stat.S_IFREG | (0o755 if is_program(full) else 0o644)) << 16
            info.create_system = 3
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(full, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".tmp", out)


def write_tar(out, folder, prefix):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as tar:
        seen = set()

        def add_dir(path):
            if path in seen or not path:
                return
            add_dir(path.rpartition("/")[0])
            seen.add(path)
            info = tarfile.TarInfo(path)
            info.type, info.mode, info.mtime = tarfile.DIRTYPE, 0o755, epoch()
            tar.addfile(info)

        for rel, full in files_under(folder):
            name = prefix + "/" + rel if prefix else rel
            add_dir(name.rpartition("/")[0])
            info = tarfile.TarInfo(name)
            info.mtime, info.uid, info.gid, info.uname, info.gname = epoch(), 0, 0, "", ""
            if os.path.islink(full):
                info.type, info.linkname, info.mode = tarfile.SYMTYPE, os.readlink(full), 0o777
                tar.addfile(info)
                continue
            info.mode = 0o755 if is_program(full) else 0o644
            info.size = os.path.getsize(full)
            with open(full, "rb") as f:
                tar.addfile(info, f)
    with open(out + ".tmp", "wb") as raw:
        # No file name and a fixed time in the gzip header.
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=epoch()) as z:
            z.write(buffer.getvalue())
    os.replace(out + ".tmp", out)


def write_icons(folder, name):
    sys.path.insert(0, os.path.join(os.path.dirname(HERE), "src", "app", "windows"))
    import make_icon
    for size in ICON_SIZES:
        target = os.path.join(folder, "%dx%d" % (size, size), "apps")
        os.makedirs(target, exist_ok=True)
        with open(os.path.join(target, name + ".png"), "wb") as f:
            f.write(make_icon.png(size, make_icon.draw(size)))


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def write_list(out, folder, release, base, site, stamp, earlier=""):
    """SHA256SUMS beside the assets, and the release list: this release, with
    each asset's size, SHA-256 and address, ahead of the earlier list's releases
    (an earlier entry of the same tag is replaced)."""
    if not VERSION.match(release):
        raise SystemExit("release_pack: %s is not a release (three numbers, an optional -suffix)" % release)
    tag = "launcher-v" + release
    assets = [name for name in sorted(os.listdir(folder))
              if os.path.isfile(os.path.join(folder, name)) and name not in ("SHA256SUMS", os.path.basename(out))]
    with open(os.path.join(folder, "SHA256SUMS"), "w", encoding="utf-8", newline="\n") as f:
        for name in assets:
            f.write("%s  %s\n" % (sha256(os.path.join(folder, name)), name))
    entries = []
    for name in assets + ["SHA256SUMS"]:
        path = os.path.join(folder, name)
        entries.append({"name": name, "size": os.path.getsize(path), "digest": "sha256:" + sha256(path),
                        "browser_download_url": "%s/%s/%s" % (base.rstrip("/"), tag, name)})
    entry = {
        "tag_name": tag,
        "name": "Korvane " + release,
        "html_url": site.rstrip("/") + "/releases/tag/" + tag,
        "draft": False,
        "prerelease": "-" in release,
        "published_at": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(stamp))),
        "assets": entries,
    }
    releases = [entry]
    if earlier:
        with open(earlier, encoding="utf-8") as f:
            previous = json.load(f)
        if not isinstance(previous, list):
            raise SystemExit("release_pack: %s is not a release list" % earlier)
        releases += [r for r in previous if not (isinstance(r, dict) and r.get("tag_name") == tag)]
    with open(out + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        json.dump(releases, f, indent=2, sort_keys=False)
        f.write("\n")
    os.replace(out + ".tmp", out)


def main(argv):
    command, args = argv[0], argv[1:]
    if command == "sync-tree":
        sync_tree(*args)
    elif command == "zip":
        write_zip(*args)
    elif command == "tar":
        write_tar(*args)
    elif command == "icons":
        write_icons(*args)
    elif command == "list":
        write_list(*args)
    else:
        raise SystemExit("release_pack: unknown command %s" % command)


if __name__ == "__main__":
    main(sys.argv[1:])
