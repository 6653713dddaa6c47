"""Display and control settings that every built game reads: defaults, shared values and
per-game values, each kept in an INI file of the data folder."""

import json
import math
import re
from pathlib import Path

from . import catalog_data, ini_file
from .output import Refusal

CHOICE, SWITCH, NUMBER, KEY = "choice", "switch", "number", "key"

# key, kind, allowed values or (minimum, maximum), default, label used in refusals
SETTINGS = [
    ("display.mode", CHOICE, ("windowed", "borderless", "fullscreen"), "windowed", "Window mode"),
    ("display.size", CHOICE, ("720p", "1080p", "1440p", "2160p"), "720p", "Window size"),
    ("display.scaling", CHOICE, ("fit", "stretch"), "fit", "Scaling"),
    ("display.filter", CHOICE, ("bilinear", "nearest"), "bilinear", "Filter"),
    ("display.vsync", SWITCH, None, "on", "Vertical sync"),
    ("display.upscale", CHOICE, ("none", "fsr1"), "none", "Upscaler"),
    ("display.upscale_sharpness", NUMBER, (0.0, 2.0), "0.2", "FSR 1 sharpness"),
    ("mouse.look", SWITCH, None, "on", "Mouse look"),
    ("mouse.sensitivity", NUMBER, (0.25, 20.0), "2", "Mouse sensitivity"),
    ("mouse.zoom_sensitivity", NUMBER, (0.25, 5.0), "1", "Zoomed sensitivity"),
    ("mouse.invert_y", SWITCH, None, "off", "Invert mouse Y"),
    ("keyboard.ls_up", KEY, None, "W", "Move forward"),
    ("keyboard.ls_down", KEY, None, "S", "Move back"),
    ("keyboard.ls_left", KEY, None, "A", "Move left"),
    ("keyboard.ls_right", KEY, None, "D", "Move right"),
    ("keyboard.rs_up", KEY, None, "Up", "Camera up"),
    ("keyboard.rs_down", KEY, None, "Down", "Camera down"),
    ("keyboard.rs_left", KEY, None, "Left", "Camera left"),
    ("keyboard.rs_right", KEY, None, "Right", "Camera right"),
    ("keyboard.cross", KEY, None, "Space", "Jump, accept"),
    ("keyboard.start", KEY, None, "Escape", "Pause menu"),
]
BY_KEY = {s[0]: s for s in SETTINGS}
DECIMAL = re.compile(r"[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\Z")
KEY_NAME = re.compile(r"^[A-Za-z0-9](?:[A-Za-z0-9 _+-]{0,22}[A-Za-z0-9])?\Z")


def _num(v):
    return "%g" % v


def checked_value(key, value):
    """The value as it is stored, or a Refusal saying what the key takes."""
    if key not in BY_KEY:
        raise Refusal("There is no game setting called %s." % key)
    _key, kind, allowed, _default, label = BY_KEY[key]
    if kind == CHOICE:
        v = value.strip().lower()
        if v not in allowed:
            raise Refusal("%s is %s, not %s." % (label, ", ".join(allowed[:-1]) + " or " + allowed[-1], value))
        return v
    if kind == SWITCH:
        v = value.strip().lower()
        if v not in ("on", "off"):
            raise Refusal("%s is on or off, not %s." % (label, value))
        return v
    if kind == NUMBER:
        lo, hi = allowed
        # Plain ASCII decimals only: float() also takes other scripts' digits and "2_0".
        number = float(value) if DECIMAL.match(value) else math.nan
        if not math.isfinite(number) or number < lo - 1e-4 or number > hi + 1e-4:
            raise Refusal("%s is a number from %s to %s, not %s." % (label, _num(lo), _num(hi), value))
        return _num(min(max(number, lo), hi))
    if not KEY_NAME.match(value):
        raise Refusal("%s needs a key name such as W, Space or Left, not %s." % (label, value or "nothing"))
    return value


class Store:
    def __init__(self, folder):
        self.folder = Path(folder)

    def shared_file(self):
        return self.folder / "shared.ini"

    def game_file(self, game_id):
        return self.folder / "games" / (game_id + ".ini")

    @staticmethod
    def _flat(sections):
        return {"%s.%s" % (s, k): v for s, values in sections.items() for k, v in values.items()
                if "%s.%s" % (s, k) in BY_KEY}

    def document(self):
        """The settings document. A game file that cannot be read is left out and named under
        "problems"; the shared file is the one every game reads, so it cannot be skipped."""
        games, problems = {}, []
        known = catalog_data.load().ids()
        folder = self.folder / "games"
        if folder.is_dir():
            for f in sorted(folder.glob("*.ini")):
                if f.stem in known:
                    try:
                        values = self._flat(ini_file.read(f))
                    except Refusal as r:
                        problems.append("The settings of %s are not shown: %s" % (f.stem, r.sentence))
                        continue
                    if values:
                        games[f.stem] = values
        return {"shared_folder": str(self.folder),
                "defaults": {s[0]: s[3] for s in SETTINGS},
                "shared": self._flat(ini_file.read(self.shared_file())),
                "games": games, "problems": problems}

    def set(self, game_id, key, value):
        """Store value (None removes it) for the shared scope (game_id None) or one game."""
        if game_id is not None and game_id not in catalog_data.load().ids():
            raise Refusal("There is no game with the id %s." % game_id)
        if key not in BY_KEY:
            raise Refusal("There is no game setting called %s." % key)
        stored = checked_value(key, value) if value is not None else None
        self.folder.mkdir(parents=True, exist_ok=True)
        path = self.shared_file() if game_id is None else self.game_file(game_id)
        section, name = key.split(".", 1)
        with ini_file.locked([path], ".settings.lock"):
            ini = ini_file.load(path)
            if stored is None:
                ini.remove(section, name)
            else:
                ini.set(section, name, stored)
            ini_file.save([(path, ini)])


def print_document(store, out):
    out.write(json.dumps(store.document(), ensure_ascii=False))
