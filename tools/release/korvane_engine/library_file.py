"""library.json: read whole, changed only under its lock, replaced in one step."""

import json
import time
from pathlib import Path

from . import atomic
from .locking import FileLock
from .output import Refusal, short_path

DEFAULT_LOCATIONS = {
    "library_folders": [], "excluded": [], "rpcs3_folders": [], "rpcs3_auto": True,
    "build": "", "saves": "", "logs": "", "art_cache": "",
}
DEFAULT_PREFS = {"theme": "system", "interface_size": "normal", "debug_info": "off",
                 "update_check": "off", "unofficial": "off", "library_sort": "series", "language": "system"}
LIST_LOCATIONS = ("library_folders", "excluded", "rpcs3_folders")
FOLDER_LOCATIONS = ("build", "saves", "logs", "art_cache")


def now_text():
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())


def lock_path(path):
    path = Path(path)
    return path.with_name(path.name + ".lock")


def read(path):
    """The parsed document, or None when there is no file yet. Anything unusable is a Refusal."""
    path = Path(path)
    name = path.name
    try:
        data = path.read_bytes()
    except FileNotFoundError:
        return None
    except OSError as e:
        raise Refusal("%s could not be read (%s)." % (name, e.strerror or e))
    try:
        doc = json.loads(data.decode("utf-8"))
    except UnicodeDecodeError:
        raise Refusal("%s is not UTF-8 text; the engine left it as it is. Move it away to start a new library." % name)
    except json.JSONDecodeError as e:
        raise Refusal("%s is not valid JSON (%s at line %d, column %d); the engine left it as it is. "
                      "Fix it or move it away to start a new library." % (name, e.msg, e.lineno, e.colno))
    if not isinstance(doc, dict):
        raise Refusal("%s does not hold a library (its top level is not an object); the engine left it as it is." % name)
    return doc


def normalise(doc):
    """Fill what is missing or of the wrong kind with defaults, keeping every usable value."""
    loc = doc.get("locations")
    loc = dict(loc) if isinstance(loc, dict) else {}
    for key, default in DEFAULT_LOCATIONS.items():
        value = loc.get(key)
        if key in LIST_LOCATIONS:
            loc[key] = [v for v in value if isinstance(v, str)] if isinstance(value, list) else []
        elif key == "rpcs3_auto":
            loc[key] = value if isinstance(value, bool) else True
        else:
            loc[key] = value if isinstance(value, str) else default
    doc["locations"] = loc
    prefs = doc.get("prefs")
    prefs = dict(prefs) if isinstance(prefs, dict) else {}
    for key, default in DEFAULT_PREFS.items():
        if not isinstance(prefs.get(key), str):
            prefs[key] = default
    doc["prefs"] = prefs
    for key in ("games", "unofficial", "scan_problems"):
        if not isinstance(doc.get(key), list):
            doc[key] = []
    doc["games"] = [g for g in doc["games"] if isinstance(g, dict)]
    doc["unofficial"] = [u for u in doc["unofficial"] if isinstance(u, dict)]
    return doc


def fresh():
    return {"format": 1, "port_version": "", "generated": "", "locations": dict(DEFAULT_LOCATIONS),
            "prefs": dict(DEFAULT_PREFS), "unofficial": [], "games": [], "scan_problems": []}


def encode(doc):
    return (json.dumps(doc, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


def update(path, change):
    """Read-modify-write under the lock. change(doc) edits doc in place and may raise Refusal,
    in which case nothing is written. Returns what change returned."""
    path = Path(path)
    if not path.parent.is_dir():
        raise Refusal("The folder of %s does not exist: %s." % (path.name, short_path(path.parent)))
    # Through a link the lock sits beside the real file, so every way to it shares one lock.
    path = atomic.target_of(path)
    with FileLock(lock_path(path)):
        doc = read(path)
        doc = normalise(doc if doc is not None else fresh())
        result = change(doc)
        doc["generated"] = now_text()
        atomic.write_bytes(path, encode(doc), locked=True)
        return result


def find_record(doc, game_id):
    """The game record with that id, top-level or child, or None."""
    for g in doc.get("games", []):
        if g.get("id") == game_id:
            return g
        for c in g.get("children", []) if isinstance(g.get("children"), list) else []:
            if isinstance(c, dict) and c.get("id") == game_id:
                return c
    return None
