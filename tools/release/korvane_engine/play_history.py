"""The play record of a game: how long and how often it was played, and when last."""

import time

from . import library_file
from .library_file import find_record
from .output import Refusal


def utc_text(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(seconds))


def _count(value):
    # A hand-edited or damaged record counts from nothing rather than failing the run.
    return value if isinstance(value, int) and not isinstance(value, bool) and value >= 0 else 0


def add_run(record, started, seconds):
    """Adds one finished run to the record's "play" object (made when missing)."""
    old = record.get("play") if isinstance(record.get("play"), dict) else {}
    record["play"] = {"total_seconds": _count(old.get("total_seconds")) + seconds,
                      "runs": _count(old.get("runs")) + 1,
                      "last_started": utc_text(started),
                      "last_seconds": seconds}


def record_run(library_path, game_id, started, seconds):
    """Records a finished run of a catalog game; returns a sentence when it could not be written."""
    def change(doc):
        rec = find_record(doc, game_id)
        if rec is not None:
            add_run(rec, started, seconds)

    try:
        # A library moved away while the game ran is not made again, empty, where it was.
        library_file.update(library_path, change, create=False)
    except Refusal as r:
        return "The play time was not recorded: " + r.sentence
    except OSError as e:
        return "The play time was not recorded (%s)." % (e.strerror or e)
    return ""
