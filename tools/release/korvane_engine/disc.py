"""The user's disc copies (a disc folder or an ISO image) and installed folders with a PARAM.SFO."""

import os
from pathlib import Path

from . import sfo
from .iso9660 import IsoError, IsoImage, TooLarge
from .regular_file import read_head, read_regular

SFO_LIMIT = 1024 * 1024


class DiscError(ValueError):
    """Why a path is not a readable disc; the text completes "... is not a disc: "."""


def is_iso(path):
    return str(path).lower().endswith(".iso")


def disc_folder(path):
    """The folder holding PS3_GAME for a folder given as the disc, its PS3_GAME or its PARAM.SFO."""
    p = Path(path)
    if p.is_file() and p.name.upper() == "PARAM.SFO":
        p = p.parent
    if p.name.upper() == "PS3_GAME":
        p = p.parent
    return p


def _child(folder, name):
    """A child by name without regard to case (disc copies differ in case)."""
    direct = folder / name
    if direct.exists():
        return direct
    try:
        for entry in os.scandir(folder):
            if entry.name.upper() == name.upper():
                return Path(entry.path)
    except OSError:
        pass
    return None


def read_sfo_file(path):
    try:
        return sfo.parse(read_regular(path, SFO_LIMIT))
    except OSError as e:
        raise DiscError("its PARAM.SFO could not be read (%s)" % (e.strerror or e))
    except sfo.SfoError as e:
        raise DiscError(str(e))


def image_sfo(path):
    """The PARAM.SFO bytes of a disc image, None when it holds none; OSError or IsoError
    (TooLarge past the limit a folder's is held to) when it cannot be read."""
    with IsoImage(path) as image:
        return image.read_file("PS3_GAME/PARAM.SFO", SFO_LIMIT)


def read_disc(path):
    """{"kind": "folder" or "iso", "root": path, "sfo": entries} or DiscError."""
    p = Path(path)
    if is_iso(p) and p.is_file():
        try:
            data = image_sfo(p)
        except TooLarge:
            raise DiscError("its PARAM.SFO is larger than %d KB" % (SFO_LIMIT // 1024))
        except (OSError, IsoError) as e:
            raise DiscError("the image could not be read (%s)" % (getattr(e, "strerror", None) or e))
        if data is None:
            raise DiscError("the image holds no PS3_GAME/PARAM.SFO")
        try:
            return {"kind": "iso", "root": p, "sfo": sfo.parse(data)}
        except sfo.SfoError as e:
            raise DiscError(str(e))
    folder = disc_folder(p)
    game = _child(folder, "PS3_GAME") if folder.is_dir() else None
    param = _child(game, "PARAM.SFO") if game else None
    if param is None:
        raise DiscError("there is no PS3_GAME/PARAM.SFO in it")
    return {"kind": "folder", "root": folder, "sfo": read_sfo_file(param)}


def installed_sfo(folder):
    """PARAM.SFO of an installed folder (an update or a digital game), or DiscError."""
    folder = Path(folder)
    param = _child(folder, "PARAM.SFO") if folder.is_dir() else None
    if param is None:
        raise DiscError("there is no PARAM.SFO in it")
    return read_sfo_file(param)


def version_of(entries):
    return str(entries.get("APP_VER") or entries.get("VERSION") or "")


def version_key(text):
    parts = []
    for piece in str(text).split("."):
        digits = "".join(ch for ch in piece if ch.isdigit())
        parts.append(int(digits) if digits else 0)
    return tuple(parts)


def art(info, cache_folder):
    """{"icon", "background"} paths: the disc folder's own pictures, or copies taken out of an image."""
    found = {}
    names = {"icon": "ICON0.PNG", "background": "PIC1.PNG"}
    if info["kind"] == "folder":
        game = _child(info["root"], "PS3_GAME")
        for key, name in names.items():
            f = _child(game, name) if game else None
            if f is not None and f.is_file():
                found[key] = str(f)
        return found
    try:
        with IsoImage(info["root"]) as image:
            for key, name in names.items():
                data = image.read_file("PS3_GAME/" + name)
                if not data:
                    continue
                target = Path(cache_folder) / ("%s-%s" % (info["sfo"].get("TITLE_ID", "disc"), name))
                if not target.is_file() or target.stat().st_size != len(data):
                    target.parent.mkdir(parents=True, exist_ok=True)
                    target.write_bytes(data)
                found[key] = str(target)
    except (OSError, IsoError):
        pass
    return found


def find_programs(program, disc_info, update_folder):
    """(decrypted ELF path, path of a program that cannot be used: encrypted or not a program),
    looked for where users put them: the disc's USRDIR, beside the disc or image, the update's USRDIR."""
    from .program_check import ELF_MAGIC, SELF_MAGIC
    places = []
    if disc_info is not None:
        root = Path(disc_info["root"])
        if disc_info["kind"] == "folder":
            game = _child(root, "PS3_GAME")
            usr = _child(game, "USRDIR") if game else None
            places += [d for d in (usr, root, game) if d is not None]
        else:
            places += [root.parent, root.parent / root.stem]
    if update_folder:
        upd = Path(update_folder)
        usr = _child(upd, "USRDIR")
        places += [d for d in (usr, upd) if d is not None]
    stem = program.rsplit(".", 1)[0].upper()
    wanted = {program.upper()}
    sealed = {stem + ".BIN", stem + ".SELF"}
    decrypted = unusable = None
    for folder in places:
        try:
            entries = sorted(os.scandir(folder), key=lambda e: e.name)
        except OSError:
            continue
        for entry in entries:
            name = entry.name.upper()
            if name not in wanted and name not in sealed:
                continue
            try:
                if not entry.is_file():
                    continue
                magic = read_head(entry.path, 4)
            except OSError:
                continue
            if magic == ELF_MAGIC and decrypted is None:
                decrypted = entry.path
            elif magic == SELF_MAGIC and unusable is None:
                unusable = entry.path
            elif name in wanted and unusable is None:
                unusable = entry.path
        if decrypted:
            break
    return decrypted, unusable
