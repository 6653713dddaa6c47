"""set-pref and set-location: the launcher's own values in library.json."""

import os
import re
from pathlib import Path

from .library_file import FOLDER_LOCATIONS, LIST_LOCATIONS
from .output import CONTROL, Refusal, short_path, visible
from .scan import refresh_records, scan

PREFS = {
    "theme": ("system", "light", "dark"),
    "interface_size": ("small", "normal", "large"),
    "debug_info": ("on", "off"),
    "update_check": ("on", "off"),
    "unofficial": ("on", "off"),
    "library_sort": ("series", "recent", "title", "year"),
}
# The launcher's language: "system", or a catalogue's name as gettext spells it ("de", "pt_BR"). The
# launcher decides which it has; the engine only keeps the value.
LANGUAGE = re.compile(r"[a-z]{2,3}(_[A-Z]{2})?")


def _choices(values):
    return ", ".join(values[:-1]) + " or " + values[-1]


def set_pref(library_path, name, value):
    if name == "language":
        if value != "system" and not LANGUAGE.fullmatch(value):
            raise Refusal("The preference language is system or a language code such as de or pt_BR, not %s."
                          % (value or "empty"))
    elif name not in PREFS:
        raise Refusal("There is no launcher preference called %s." % name)
    elif value not in PREFS[name]:
        raise Refusal("The preference %s is %s, not %s." % (name, _choices(PREFS[name]), value))

    def edit(doc):
        doc["prefs"][name] = value

    refresh_records(library_path, edit)


def _plain(value):
    # A path pasted with its line break would be stored, shown and used with it.
    if CONTROL.search(value):
        raise Refusal("A folder path holds no line breaks or other control characters: %s." % short_path(visible(value)))


def _same(a, b):
    return os.path.normcase(os.path.normpath(a)) == os.path.normcase(os.path.normpath(b))


def set_location(library_path, name, value, flag):
    """flag is "", "--add", "--remove" or "--reset"."""
    if name in LIST_LOCATIONS:
        if flag == "--reset":
            edit = lambda doc: doc["locations"].__setitem__(name, [])
        elif flag == "--add":
            if not value:
                raise Refusal("Name the folder to add.")
            _plain(value)
            if not os.path.isabs(value):
                raise Refusal("Give the folder as a full path, not %s." % short_path(value))
            if not Path(value).is_dir():
                raise Refusal("That folder does not exist on this PC: %s." % short_path(value))

            def edit(doc):
                items = doc["locations"][name]
                if not any(_same(v, value) for v in items):
                    items.append(value)
        elif flag == "--remove":
            if not value:
                raise Refusal("Name the folder to remove.")

            def edit(doc):
                items = doc["locations"][name]
                exact = [v for v in items if v != value]
                doc["locations"][name] = exact if len(exact) != len(items) else [v for v in items if not _same(v, value)]
        else:
            raise Refusal("A folder list changes with --add, --remove or --reset.")
        refresh_records(library_path, edit)
        scan(library_path, find_rpcs3=True)
    elif name == "rpcs3_auto":
        if flag == "--reset":
            auto = True
        elif flag:
            raise Refusal("rpcs3_auto is true or false; it has no %s." % flag)
        elif value in ("true", "false"):
            auto = value == "true"
        else:
            raise Refusal("rpcs3_auto is true or false, not %s." % (value or "empty"))
        refresh_records(library_path, lambda doc: doc["locations"].__setitem__(name, auto))
        scan(library_path, find_rpcs3=True)
    elif name in FOLDER_LOCATIONS:
        if flag == "--reset":
            stored = ""
        elif flag:
            raise Refusal("The %s folder is set to a path or reset with --reset; it has no %s." % (name, flag))
        else:
            if not value:
                raise Refusal("Name the folder, or reset it with --reset.")
            _plain(value)
            if not os.path.isabs(value):
                raise Refusal("Give the folder as a full path, not %s." % short_path(value))
            if Path(value).exists() and not Path(value).is_dir():
                raise Refusal("That is a file, not a folder: %s." % short_path(value))
            stored = value
        refresh_records(library_path, lambda doc: doc["locations"].__setitem__(name, stored))
    else:
        raise Refusal("There is no location called %s." % name)
