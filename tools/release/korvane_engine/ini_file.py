"""Small INI files as dicts of sections, read leniently and written in one step."""

import configparser
from pathlib import Path

from . import atomic
from .output import Refusal


def read(path):
    """{section: {key: value}}; a missing file is empty."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    path = Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except FileNotFoundError:
        return {}
    except (OSError, UnicodeDecodeError) as e:
        raise Refusal("%s could not be read (%s)." % (path.name, getattr(e, "strerror", None) or e))
    try:
        parser.read_string(text, source=str(path))
    except configparser.Error as e:
        raise Refusal("%s could not be read (%s)." % (path.name, " ".join(str(e).split())))
    return {s: dict(parser[s]) for s in parser.sections()}


def write(path, sections):
    lines = []
    for name, values in sections.items():
        if lines:
            lines.append("")
        lines.append("[%s]" % name)
        for key, value in values.items():
            lines.append("%s = %s" % (key, value))
    atomic.write_text(path, "\n".join(lines) + "\n")
