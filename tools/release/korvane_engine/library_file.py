"""library.json: read whole, changed only under its lock, replaced in one step."""

import json
import math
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


def _first_of_each(pairs):
    # A name given twice counts once, with its first value, as the launcher reads it.
    obj = {}
    for key, value in pairs:
        obj.setdefault(key, value)
    return obj


def _finite(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError(text)
    return value


class _NotJson(ValueError):
    pass


def _no_constant(text):
    raise _NotJson("%s is not a JSON value" % text)


def _invalid(name, what):
    return Refusal("%s is not valid JSON (%s); the engine left it as it is. "
                   "Fix it or move it away to start a new library." % (name, what))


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
        doc = json.loads(data.decode("utf-8"), object_pairs_hook=_first_of_each, parse_float=_finite,
                         parse_constant=_no_constant)
    except UnicodeDecodeError:
        raise Refusal("%s is not UTF-8 text; the engine left it as it is. Move it away to start a new library." % name)
    except json.JSONDecodeError as e:
        raise _invalid(name, "%s at line %d, column %d" % (e.msg, e.lineno, e.colno))
    except RecursionError:
        raise _invalid(name, "it is nested too deeply")
    except _NotJson as e:
        raise _invalid(name, str(e))
    except ValueError:  # an integer of more digits than Python converts, or a number beyond a double
        raise _invalid(name, "a number in it is too large")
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


def update(path, change, create=True):
    """Read-modify-write under the lock. change(doc) edits doc in place and may raise Refusal,
    in which case nothing is written. Returns what change returned. Without create, a library
    that is not there is a Refusal instead of a new one."""
    given = Path(path)
    if not given.parent.is_dir():
        raise Refusal("The folder of %s does not exist: %s." % (given.name, short_path(given.parent)))
    # Through a link the lock sits beside the real file, so every way to it shares one lock.
    path = atomic.target_of(given)
    with FileLock(lock_path(path)):
        doc = read(path)
        if doc is None and not create:
            raise Refusal("%s is not in %s any more." % (given.name, short_path(given.parent)))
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
