"""override and clear-override: the user's own choice of a game's files, checked like a found file."""

import os

from . import catalog_data, program_check
from .disc import DiscError, disc_folder, installed_sfo, is_iso, read_disc
from .evaluate import SLOTS
from .library_file import find_record
from .output import Refusal, short_path
from .scan import refresh_records


def _game(game_id):
    game, parent = catalog_data.load().find(game_id)
    if game is None:
        raise Refusal("There is no game with the id %s." % game_id)
    return game, parent


def check_choice(game, parent, slot, path):
    """Refuse a path that cannot serve as this kind of file for this game."""
    title_source = parent or game
    ids = catalog_data.Catalog.title_ids(game, parent)
    if not os.path.exists(path):
        raise Refusal("That path does not exist on this PC: %s." % short_path(path))
    if slot == "disc":
        try:
            info = read_disc(path)
        except DiscError as e:
            raise Refusal("%s is not a disc: %s." % (short_path(path), e))
        tid = info["sfo"].get("TITLE_ID", "")
        if tid not in ids:
            raise Refusal("That disc is %s (%s), not %s." % (info["sfo"].get("TITLE", "another game"), tid or "no title ID",
                                                           title_source["title"]))
    elif slot == "update":
        if not os.path.isdir(path):
            raise Refusal("An installed update is a folder; %s is a file." % short_path(path))
        try:
            entries = installed_sfo(path)
        except DiscError as e:
            raise Refusal("%s is not an installed update: %s." % (short_path(path), e))
        if entries.get("CATEGORY") == "HG":
            raise Refusal("That folder holds an installed game, not an update.")
        if entries.get("TITLE_ID") not in ids:
            raise Refusal("That update is for %s, not for %s." % (entries.get("TITLE_ID") or "another game",
                                                                  title_source["title"]))
    elif slot == "eboot":
        if not os.path.isfile(path):
            raise Refusal("The program is a file; %s is a folder." % short_path(path))
        verdict = program_check.check(path)
        if verdict["level"] not in ("ok", "warn"):
            raise Refusal(verdict["message"])
    elif slot == "saves":
        if not os.path.isdir(path):
            raise Refusal("Saves are a folder; %s is a file." % short_path(path))


def _record(doc, game_id):
    rec = find_record(doc, game_id)
    if rec is None:
        rec = {"id": game_id}
        doc["games"].append(rec)
    if not isinstance(rec.get("overrides"), dict):
        rec["overrides"] = {}
    return rec


def _slot(slot):
    if slot not in SLOTS:
        raise Refusal("The kind of file is disc, update, eboot or saves, not %s." % slot)


def override(library_path, game_id, slot, path):
    _slot(slot)
    game, parent = _game(game_id)
    path = os.path.abspath(path)
    check_choice(game, parent, slot, path)
    if slot == "disc" and not is_iso(path):
        path = str(disc_folder(path))  # a disc chosen by its PS3_GAME or PARAM.SFO is stored as the disc folder
    refresh_records(library_path, lambda doc: _record(doc, game_id)["overrides"].__setitem__(slot, path))


def clear_override(library_path, game_id, slot):
    _slot(slot)
    _game(game_id)
    refresh_records(library_path, lambda doc: _record(doc, game_id)["overrides"].pop(slot, None))
