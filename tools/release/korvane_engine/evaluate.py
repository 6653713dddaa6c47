"""Turns a catalog game, what was found for it, the user's choices and its last build into
the game record of library.json, with its state and the reason for it."""

import os
from pathlib import Path

from . import program_check
from .disc import DiscError, art, find_programs, installed_sfo, read_disc, version_key, version_of

SLOTS = ("disc", "update", "eboot", "saves")
NOUNS = {"disc": "game files", "update": "update folder", "eboot": "program", "saves": "saves folder"}


def clean_overrides(old):
    ov = old.get("overrides") if isinstance(old, dict) else None
    if not isinstance(ov, dict):
        return {}
    return {s: ov[s] for s in SLOTS if isinstance(ov.get(s), str) and ov[s]}


def _exists(path):
    return bool(path) and os.path.exists(path)


def _base(game, order):
    rec = {"id": game["id"], "title": game["title"], "year": game.get("year", 0), "order": order,
           "readme_state": game.get("readme_state", ""), "supported": bool(game.get("supported")),
           "state": "other", "reason": "", "untested": False, "digital": False,
           "title_id": "", "version": "", "needs_update": "", "program": game.get("program", "EBOOT.elf"),
           "files": {}, "overrides": {}, "sources": {}, "suggested": {},
           "playability": game.get("playability", ""), "playability_note": game.get("playability_note", ""),
           "playability_checked": game.get("playability_checked", "")}
    if isinstance(game.get("estimate"), dict):
        rec["estimate"] = dict(game["estimate"])
    return rec


def _short(title):
    return title.split(": ", 1)[1] if ": " in title else title


def evaluate(catalog, game, old, found, ctx, order, parent=None, inherited=None):
    """One game record. For a child, parent is the collection's catalog entry and inherited
    holds the collection's effective disc and update as (path, source)."""
    rec = _base(game, order)
    overrides = clean_overrides(old)
    found = found or {}
    title_source = parent or game
    supported_ids = list(title_source.get("title_ids", []))
    untested_ids = list(title_source.get("untested_title_ids", []))
    needs_update = title_source.get("needs_update", "")
    rec["needs_update"] = needs_update
    attention = []

    def effective(slot):
        if slot in overrides:
            return overrides[slot], "override"
        if inherited and inherited.get(slot) and inherited[slot][0]:
            return inherited[slot]
        f = found.get(slot)
        if isinstance(f, dict) and isinstance(f.get("path"), str) and f["path"]:
            return f["path"], f.get("source") or "library"
        return "", ""

    def missing_override(slot, path):
        if slot in overrides and not _exists(path):
            attention.append("The %s you chose %s not on this PC any more: %s."
                             % (NOUNS[slot], "are" if slot == "disc" else "is", path))
            return True
        return False

    paths = {}
    for slot in ("disc", "update", "saves"):
        paths[slot] = effective(slot)
        missing_override(slot, paths[slot][0])

    disc_info = None
    disc_path = paths["disc"][0]
    if _exists(disc_path):
        try:
            disc_info = read_disc(disc_path)
        except DiscError as e:
            if "disc" in overrides:
                attention.append("The game files you chose are not a disc: %s." % e)
    disc_tid = disc_info["sfo"].get("TITLE_ID", "") if disc_info else ""
    if disc_info and disc_tid not in supported_ids + untested_ids:
        attention.append("The game files you chose are %s (%s), not %s."
                         % (disc_info["sfo"].get("TITLE", "another game"), disc_tid, title_source["title"]))
        disc_info = None

    update_info = None
    update_path = paths["update"][0]
    if _exists(update_path):
        try:
            update_info = installed_sfo(update_path)
        except DiscError as e:
            if "update" in overrides:
                attention.append("The update folder you chose is not an installed update: %s." % e)
        if update_info and disc_tid and update_info.get("TITLE_ID") != disc_tid:
            if "update" in overrides:
                attention.append("The update you chose is for %s, not for your disc (%s)."
                                 % (update_info.get("TITLE_ID", "?"), disc_tid))
            update_info = None

    version = version_of(disc_info["sfo"]) if disc_info else ""
    if update_info and version_key(version_of(update_info)) > version_key(version):
        version = version_of(update_info)

    program = rec["program"]
    searched, unusable = find_programs(program, disc_info, update_path if update_info else "")
    if parent is None and game.get("children"):
        unusable = None  # a collection's own program is only its menu; a sealed one is no problem
    if "eboot" in overrides:
        eboot_path, eboot_source = overrides["eboot"], "override"
        missing_override("eboot", eboot_path)
    elif searched or unusable:
        eboot_path = searched or unusable
        eboot_source = paths["disc"][1] or "library"
    else:
        eboot_path, eboot_source = "", ""
    paths["eboot"] = (eboot_path, eboot_source)
    if _exists(eboot_path):
        rec["eboot_check"] = program_check.check(eboot_path)

    for slot in SLOTS:
        path, source = paths[slot]
        if path:
            rec["files"][slot] = path
            rec["sources"][slot] = source
        if slot in overrides:
            rec["overrides"][slot] = overrides[slot]
            found_slot = found.get(slot)
            found_path = searched if slot == "eboot" else found_slot.get("path") if isinstance(found_slot, dict) else None
            if slot != "eboot" and inherited and inherited.get(slot) and inherited[slot][0]:
                found_path = inherited[slot][0]
            if found_path and found_path != overrides[slot]:
                rec["suggested"][slot] = found_path

    digital = found.get("digital") if not disc_info else None
    if disc_info:
        rec["title_id"] = disc_tid
    elif isinstance(digital, dict):
        rec["title_id"] = Path(digital.get("path", "")).name
    else:
        rec["title_id"] = supported_ids[0] if supported_ids else ""
    rec["version"] = version
    rec["untested"] = disc_tid in untested_ids
    rec["digital"] = isinstance(digital, dict)
    if disc_info and parent is None:
        rec["art"] = art(disc_info, ctx["art_cache"])
    if needs_update and update_info:
        upd = version_of(update_info)
        if version == needs_update:
            rec["update_check"] = {"level": "ok", "tag": upd, "message": "Update %s is installed." % upd}
        else:
            rec["update_check"] = {"level": "warn", "tag": upd,
                                   "message": "The installed update is %s; the port needs %s." % (upd, needs_update)}

    check = rec.get("eboot_check")
    if not rec["supported"]:
        rec["state"] = "not_ported"
        if rec["untested"]:
            rec["reason"] = "This disc (%s) is recognised but the port has not been tested with it." % disc_tid
        elif rec["digital"]:
            rec["reason"] = "Only a digital copy was found; the port builds from the disc version for now."
        else:
            rec["reason"] = "This game is not part of the port yet."
    elif attention:
        rec["state"], rec["reason"] = "needs_attention", attention[0]
    elif disc_info is None:
        if rec["digital"]:
            rec["state"] = "not_ported"
            rec["reason"] = "Only a digital copy (%s) was found; the port builds from the disc version for now." % rec["title_id"]
        else:
            rec["state"] = "other"
            rec["reason"] = "No disc folder or ISO of this game was found yet."
    elif rec["untested"]:
        rec["state"] = "not_ported"
        rec["reason"] = "This disc (%s) is recognised but the port has not been tested with it." % disc_tid
    elif needs_update and version != needs_update:
        rec["state"] = "wrong_version"
        rec["reason"] = "Update %s is needed; your files are version %s." % (needs_update, version or "unknown")
    elif parent is None and game.get("children"):
        rec["state"] = "ready_to_build"
    elif not eboot_path:
        rec["state"] = "needs_attention"
        rec["reason"] = ("The decrypted %s was not found: make it from your own copy of the game "
                         "and choose it on the Files page." % program)
    elif check and check["level"] not in ("ok", "warn"):
        rec["state"], rec["reason"] = "needs_attention", check["message"]
    else:
        rec["state"] = "ready_to_build"

    play = old.get("play") if isinstance(old, dict) else None
    if isinstance(play, dict):
        rec["play"] = play
    # A build is forgotten only when a new build replaces it. Its program may be on a drive
    # that is away for now and comes back as it was; play says so when it is missing.
    build = old.get("build") if isinstance(old, dict) else None
    if isinstance(build, dict) and isinstance(build.get("exe"), str) and build["exe"] \
            and rec["supported"] and not game.get("children"):
        rec["build"] = build
        built_with = build.get("port_version", "")
        if built_with == ctx["port_version"]:
            rec["state"], rec["reason"] = "built", ""
        else:
            rec["state"] = "port_updated"
            rec["reason"] = "Update available: rebuild (port %s to %s)" % (built_with or "unknown", ctx["port_version"])
    return rec, (paths["disc"], paths["update"])


def summarise_collection(rec, children):
    """The collection's state follows its games once its disc is in order."""
    if rec["state"] != "ready_to_build":
        return
    states = [c["state"] for c in children if c["supported"]]
    for state in ("ready_to_build", "port_updated", "needs_attention"):
        if state in states:
            rec["state"] = state
            break
    else:
        rec["state"] = "built" if states else "not_ported"
    groups = []
    for label, state in (("Built", "built"), ("Ready to build", "ready_to_build"),
                         ("Rebuild", "port_updated"), ("Needs attention", "needs_attention")):
        names = [_short(c["title"]) for c in children if c["state"] == state]
        if names:
            groups.append("%s: %s" % (label, ", ".join(names)))
    rec["reason"] = ("; ".join(groups) + ".") if groups else "None of its games can be built yet."


def evaluate_unofficial(project, old):
    rec = {k: project.get(k, "") for k in ("id", "title", "project", "url", "licence", "exe_name", "layout", "requires")}
    exe = old.get("exe", "") if isinstance(old, dict) and isinstance(old.get("exe"), str) else ""
    rec["exe"] = exe
    rec["warning"] = ""
    if not exe:
        rec["state"], rec["reason"] = "not_set", "Choose the program you built with that project."
    elif os.path.isfile(exe):
        rec["state"], rec["reason"] = "ready", "Ready: it starts from its own folder."
        if rec["exe_name"] and os.path.basename(exe).lower() != rec["exe_name"].lower():
            rec["warning"] = "This file is not named %s; check that it is that project's program." % rec["exe_name"]
    else:
        rec["state"], rec["reason"] = "missing", "The chosen program is not on this PC any more."
    return rec


def flatten(doc):
    out = {}
    for g in doc.get("games", []):
        if isinstance(g, dict) and isinstance(g.get("id"), str):
            out[g["id"]] = g
            for c in g.get("children", []) if isinstance(g.get("children"), list) else []:
                if isinstance(c, dict) and isinstance(c.get("id"), str):
                    out[c["id"]] = c
    return out


def _found(record):
    """What the last scan found for a record; a hand-edited one of another kind counts as nothing."""
    found = record.get("found")
    return {slot: f for slot, f in found.items() if isinstance(f, dict)} if isinstance(found, dict) else {}


def refresh(doc, catalog, ctx, found_by_id=None, problems=None):
    """Recompute every game and project record; without found_by_id the last scan's findings stay."""
    old = flatten(doc)
    games = []
    for i, game in enumerate(catalog.games):
        prev = old.get(game["id"], {})
        found = found_by_id.get(game["id"], {}) if found_by_id is not None else _found(prev)
        rec, (disc, update) = evaluate(catalog, game, prev, found, ctx, (i + 1) * 10)
        rec["found"] = found
        if game.get("children"):
            children = []
            for j, child in enumerate(game["children"]):
                cprev = old.get(child["id"], {})
                cfound = found_by_id.get(child["id"], {}) if found_by_id is not None else _found(cprev)
                crec, _ = evaluate(catalog, child, cprev, cfound, ctx, j + 1, parent=game,
                                   inherited={"disc": disc, "update": update})
                crec["found"] = cfound
                children.append(crec)
            rec["children"] = children
            summarise_collection(rec, children)
        games.append(rec)
    doc["games"] = games
    doc["port_version"] = catalog.port_version
    prev_projects = {u.get("id"): u for u in doc.get("unofficial", []) if isinstance(u, dict)}
    doc["unofficial"] = [evaluate_unofficial(p, prev_projects.get(p["id"])) for p in catalog.unofficial]
    if problems is not None:
        doc["scan_problems"] = problems
