"""The identify command: what a chosen path holds, read from its own files, and which game it is."""

import os
import time
from pathlib import Path

from . import catalog_data, program_check
from .disc import SFO_LIMIT, DiscError, _child, disc_folder, image_sfo, installed_sfo, read_disc, version_of
from .iso9660 import SECTOR, IsoError, TooLarge
from .regular_file import open_regular
from .sfo import SfoError, parse as parse_sfo


def _first_descriptor(path):
    """The image's first volume descriptor, or b"" (also for a FIFO or a device, which are never opened for reading)."""
    try:
        with open_regular(path) as f:
            f.seek(16 * SECTOR)
            return f.read(SECTOR)
    except OSError:
        return b""


def _volume_label(path):
    """The primary volume's label, or ""."""
    vd = _first_descriptor(path)
    if len(vd) < 72 or vd[1:6] != b"CD001" or vd[0] != 1:
        return ""
    return vd[40:72].decode("latin-1").strip()


def _looks_like_iso(path):
    return _first_descriptor(path)[1:6] == b"CD001"


def _match(title_id):
    """(game id, game title) of the catalog game with this title ID, or (None, "")."""
    if not title_id:
        return None, ""
    for game in catalog_data.load().games:
        ids = set(game.get("title_ids", [])) | set(game.get("untested_title_ids", [])) \
            | set(game.get("digital_title_ids", []))
        if title_id in ids:
            return game["id"], game["title"]
    return None, ""


def _answer(kind, sfo=None, problem="", **extra):
    sfo = sfo or {}
    title_id = str(sfo.get("TITLE_ID", ""))
    game, game_title = _match(title_id)
    doc = {"kind": kind, "title_id": title_id, "title": str(sfo.get("TITLE", "")), "version": version_of(sfo),
           "game": game, "game_title": game_title, "problem": problem}
    doc.update(extra)
    return doc


def _folder(p):
    try:
        info = read_disc(p)
        return _answer("disc_folder", info["sfo"])
    except DiscError as e:
        if _child(disc_folder(p), "PS3_GAME") is not None:
            return _answer("unknown", problem="This folder looks like a game disc, but %s." % e)
    try:
        sfo = installed_sfo(p)
    except DiscError as e:
        if _child(p, "PARAM.SFO") is not None:
            return _answer("unknown", problem="This folder's PARAM.SFO could not be read: %s." % e)
        return _answer("unknown", problem="This folder holds no game disc.")
    if sfo.get("CATEGORY") == "HG":
        return _answer("unknown", sfo, "This folder holds a game installed from a digital copy, not a disc or an update.")
    return _answer("update", sfo)


def _image(p):
    label = _volume_label(p)
    try:
        data = image_sfo(p)
    except TooLarge:
        return _answer("iso", problem="This image holds a game disc, but its PARAM.SFO is larger than %d KB."
                       % (SFO_LIMIT // 1024), volume=label)
    except (OSError, IsoError) as e:
        return _answer("iso", problem="This image could not be read (%s)." % (getattr(e, "strerror", None) or e),
                       volume=label)
    if data is None:
        return _answer("iso", problem="This image holds no game disc.", volume=label)
    try:
        entries = parse_sfo(data)
    except SfoError as e:
        return _answer("iso", problem="This image holds a game disc, but %s." % e, volume=label)
    return _answer("iso", entries, volume=label)


def _program(p):
    verdict = program_check.check(p)
    # The program says little about its game; the PARAM.SFO of the folder it sits in says which.
    sfo = {}
    for folder in (p.parent.parent, p.parent):
        try:
            sfo = installed_sfo(folder)
            break
        except DiscError:
            continue
    problem = verdict["message"] if verdict["level"] == "error" else ""
    return _answer("program", sfo, problem, program=verdict)


def identify(path):
    # A stand-in for the time a real engine takes over a large image.
    pace = float(os.environ.get("KV_ENGINE_IDENTIFY_PACE", "0") or 0)
    if pace > 0:
        time.sleep(pace)
    p = Path(path)
    if not str(path) or not p.exists():
        return _answer("unknown", problem="Nothing at that path.")
    if p.is_dir():
        return _folder(p)
    if p.name.upper() == "PARAM.SFO":
        return _folder(disc_folder(p))
    if str(p).lower().endswith(".iso") or _looks_like_iso(p):
        return _image(p)
    if program_check.is_program_file(p):
        return _program(p)
    return _answer("unknown", problem="This is not a game disc, a disc image, an update or a program.")
